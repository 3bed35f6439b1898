// Writes the window's layout table as JSON, for the page's tests to find
// the grid, its cells and the buttons where the page must show them: the
// same numbers every other tier takes from UMain_layout.h.
#include <cstdio>

#include "UMain_layout.h"
#include "toolkit/core/grid.h"

namespace {

void printRect(std::FILE* out, const toolkit::Rect& r) {
  std::fprintf(out, "{\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d}", r.left, r.top,
               r.width(), r.height());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: page_layout <file.json>\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  using namespace umain_layout;
  std::fprintf(out, "{\n  \"caption\": \"%s\",\n", kForm.caption);
  std::fprintf(out, "  \"client\": {\"width\": %d, \"height\": %d},\n", kForm.clientSize.width,
               kForm.clientSize.height);
  std::fprintf(out, "  \"panel\": ");
  printRect(out, kPanel.bounds);
  std::fprintf(out, ",\n  \"grid\": ");
  printRect(out, kGrid.control.bounds);
  std::fprintf(out,
               ",\n  \"gridEdge\": %d,\n  \"columns\": %d,\n  \"rows\": %d,\n"
               "  \"cellWidth\": %d,\n  \"cellHeight\": %d,\n",
               toolkit::kClientEdgeWidth, kGrid.colCount, kGrid.rowCount, kGrid.defaultColWidth,
               kGrid.defaultRowHeight);
  std::fprintf(out, "  \"living\": %u,\n  \"dead\": %u,\n  \"line\": %u,\n", kLivingColor.rgb,
               kDeadColor.rgb, toolkit::kGridLineColor.rgb);
  std::fprintf(out, "  \"interval\": %d,\n  \"buttons\": [\n", kTimer.interval);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    std::fprintf(out, "    {\"name\": \"%s\", \"caption\": \"%s\", \"bounds\": ", kButtons[i].name,
                 kButtons[i].caption);
    printRect(out, kButtons[i].bounds);
    std::fprintf(out, "}%s\n", i + 1 < kButtons.size() ? "," : "");
  }
  std::fprintf(out, "  ],\n  \"texts\": {\"grid\": \"%s\", \"living\": \"%s\", \"dead\": \"%s\", ",
               kGridTexts.name, kGridTexts.living, kGridTexts.dead);
  std::fprintf(
      out, "\"column\": \"%s\", \"row\": \"%s\",\n            \"noClipboardText\": \"%s\"}\n}\n",
      kGridTexts.column, kGridTexts.row, kPatternTexts.noClipboardText);
  return std::fclose(out) == 0 ? 0 : 1;
}
