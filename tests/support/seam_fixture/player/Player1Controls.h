#pragma once
// A game component, as the engine seam check finds them: by a class deriving from another.
class Player1Controls : public platform::ComponentOf<Player1Controls> {};
