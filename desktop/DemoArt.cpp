/*
 * Draws a few flat-coloured pictures in memory, then writes them as PNG files along with an atlas
 * that cuts the walker sheet into named regions. The cell size ties the sheet and the atlas
 * together, so both must change with it.
 */
#include "DemoArt.h"

#include <fstream>

#include "engine/scene/Image.h"

namespace varnok {
namespace {

using engine::Color4B;
using engine::Image;

constexpr int kCell = 32;

// A little figure; `stride` moves the feet apart frame by frame.
void drawWalker(Image& sheet, int left, int stride, Color4B body) {
  const Color4B skin{250, 210, 170, 255}, boots{60, 40, 30, 255};
  sheet.fill(left + 10, 2, 12, 10, skin);
  sheet.fill(left + 8, 12, 16, 12, body);
  // The feet part evenly: stride 6 puts them at columns 6-9 and 22-25, still inside the 32-pixel
  // cell.
  sheet.fill(left + 12 - stride, 24, 4, 8, boots);
  sheet.fill(left + 16 + stride, 24, 4, 8, boots);
}

}  // namespace

bool DemoArt::write(const std::string& folder) {
  Image sheet(kCell * 3, kCell);
  drawWalker(sheet, 0, 0, {200, 60, 60, 255});
  drawWalker(sheet, kCell, 3, {220, 120, 40, 255});
  drawWalker(sheet, kCell * 2, 6, {200, 60, 60, 255});

  Image button(96, 48);
  button.fill(0, 0, 96, 48, {30, 30, 30, 255});
  button.fill(3, 3, 90, 42, {90, 170, 250, 255});
  button.fill(3, 3, 90, 8, {160, 210, 255, 255});

  Image gem(24, 24);
  for (int y = 0; y < 24; ++y) {
    // Rows mirror around the middle: rows 0 and 23 are 2 pixels wide, rows 11 and 12 the full 24.
    const int half = y < 12 ? y : 23 - y;
    gem.fill(12 - half - 1, y, 2 * half + 2, 1, {120, 240, 160, 255});
  }

  std::ofstream atlas(folder + "/" + kAtlas);
  atlas << "<atlas image=\"walker.png\">\n";
  for (int i = 0; i < 3; ++i) {
    atlas << R"(  <region name="walk)" << i << R"(" x=")" << i * kCell << R"(" y="0" width=")"
          << kCell << "\" height=\"" << kCell << "\"/>\n";
  }
  atlas << "</atlas>\n";
  atlas.close();
  // Checked after close, so a failed flush counts too; the first failure skips the remaining
  // pictures.
  return atlas.good() && sheet.savePng(folder + "/walker.png") &&
         button.savePng(folder + "/" + kButton) && gem.savePng(folder + "/" + kGem);
}

}  // namespace varnok
