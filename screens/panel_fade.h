#pragma once
// The between-wave panels fade through their white material: 18 frame steps of 0.06 alpha.
#include <memory>

#include "platform/core/sequence.h"

namespace platform {
struct UiMaterial;
}

namespace screens {

platform::Sequence fadeIn(std::shared_ptr<platform::UiMaterial> material);
platform::Sequence fadeOut(std::shared_ptr<platform::UiMaterial> material);

}  // namespace screens

#include <cstddef>
#include <string>

namespace screens {

// Bytes of the letter that starts at `at` in UTF-8 text, so typed lines never show half a letter.
size_t letterLength(const std::string& text, size_t at);

}  // namespace screens
