// Writes the window's layout table as JSON, for the page's tests to find
// the grid, its cells and the buttons where the page must show them: the
// same numbers every other tier takes from UMain_layout.h.
#include <cstddef>
#include <cstdio>

#include "UMain_layout.h"
#include "toolkit/core/grid.h"

namespace {

// Width and height stand in for the right and bottom edges. No comma or line break follows, so the
// caller writes whatever separates this object from the next member.
void printRect(std::FILE* out, const toolkit::Rect& r) {
  std::fprintf(out, R"({"left": %d, "top": %d, "width": %d, "height": %d})", r.left, r.top,
               r.width(), r.height());
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 if the file cannot be opened or closed, and 0
// otherwise.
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
  // The text stops right after a key and the next printRect supplies its value, so these calls
  // have to keep their order.
  std::fprintf(out, R"({
  "caption": "%s",
  "client": {"width": %d, "height": %d},
  "panel": )",
               kForm.caption, kForm.clientSize.width, kForm.clientSize.height);
  printRect(out, kPanel.bounds);
  std::fputs(",\n  \"grid\": ", out);
  printRect(out, kGrid.control.bounds);
  std::fprintf(out, R"(,
  "gridEdge": %d,
  "columns": %d,
  "rows": %d,
  "cellWidth": %d,
  "cellHeight": %d,
  "living": %u,
  "dead": %u,
  "line": %u,
  "interval": %d,
  "buttons": [
)",
               toolkit::kClientEdgeWidth, kGrid.colCount, kGrid.rowCount, kGrid.defaultColWidth,
               kGrid.defaultRowHeight, kLivingColor.rgb, kDeadColor.rgb,
               toolkit::kGridLineColor.rgb, kTimer.interval);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    std::fprintf(out, R"(    {"name": "%s", "caption": "%s", "bounds": )", kButtons[i].name,
                 kButtons[i].caption);
    printRect(out, kButtons[i].bounds);
    // JSON allows no comma after the last element, so only a button with a successor gets one.
    std::fputs(i + 1 < kButtons.size() ? "},\n" : "}\n", out);
  }
  std::fprintf(out, R"(  ],
  "texts": {"grid": "%s", "living": "%s", "dead": "%s", "column": "%s", "row": "%s",
            "noClipboardText": "%s"}
}
)",
               kGridTexts.name, kGridTexts.living, kGridTexts.dead, kGridTexts.column,
               kGridTexts.row, kPatternTexts.noClipboardText);
  // Output still in the buffer is written by fclose, so a full disk may show only here and has to
  // reach the exit code.
  return std::fclose(out) == 0 ? 0 : 1;
}
