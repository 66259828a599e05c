#pragma once
// What the main menu shows that the project made beforehand (scripts/make_menu_art): the
// pictures in assets/pictures/ (the engine logo, the 24 splash pictures, the gallery's two
// pages) and the extras page's texts in assets/extras/. Each file is read once per process; a
// file that cannot be read is logged in one line and stands in as a plain dark picture or an
// empty text, so the menu still opens.
//
// Reading all the pictures at once would hold up the menu's first frame by a tenth of a second,
// so only the engine logo and the first splash picture are read at once (or ahead, while the
// window opens: `readFirstMenuPicturesAhead()`); the others are handed out empty (clear, one
// pixel) and filled in place, one a frame, in the order they are shown. The renderer sends a
// picture again when it changes.
//
// The splash pictures (960 by 540) show for three frames each, once per visit to the menu: all
// held at once, with their GL copies, they were a hundred megabytes of the game's peak. So a
// splash picture is read only a few pictures ahead of the one on screen and emptied again (a
// clear pixel) once the splash has gone past it; each visit reads them afresh.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout_file.h"

namespace content {

inline constexpr int kSplashPictureCount = 24;

// Starts reading the first frame's two pictures on threads of their own, so they are read
// while the window and the GL driver start; the menu takes them when it is built.
void readFirstMenuPicturesAhead();
// The game's painted pictures and the menu's own, by the names the menu layout uses: "engine
// logo", "gallery 1", "gallery 2".
const platform::UiPictureBook& menuPictures();
// The splash pictures in order (splash_01.png .. splash_24.png).
const std::vector<std::shared_ptr<const platform::ImageData>>& splashPictures();
// Reads the next picture not yet read; false once all are.
bool readNextMenuPicture();
// A menu's splash is about to play: the splash pictures emptied by the last one are read again.
void prepareSplashPictures();
// One frame of the menu's reading: empties the splash pictures before `shownSplashPicture`
// (all of them once `splashOver`) and reads the next picture due (a splash picture at most a
// few ahead of the one shown; those the splash went past unread are left). True while there is
// more to do in this visit.
bool stepMenuPictures(int shownSplashPicture, bool splashOver);
// Reads every picture not yet read (tools, and tests that look at them at once).
void readAllMenuPictures();
// assets/extras/<name>.txt: "community", "update", "design", "log".
const std::string& extrasText(std::string_view name);

const std::string& menuArtFolder();
// Points the menu at another assets folder (tests); forgets what was read.
void setMenuArtFolder(const std::string& assets);

}  // namespace content
