/*
 * Keeps a list of child controls, each with the page it belongs to, and shows only those on the
 * current page. The current page is property 8 and starts from the template's state, or 1. Writing
 * a valid page shows it at once. Children shown by a page change are stamped with the time, so
 * that UnitControl can ignore presses that arrive just after they appear.
 */
#include "platform/controls/page_control.h"

#include "platform/controls/drawing.h"

namespace {
constexpr int kCurrentPage = 8;
constexpr int kTabStripHeight = 40;
}  // namespace

PageControl::PageControl(std::uint32_t window, const UnitTemplate& unit, const char* const* titles, std::size_t pageCount)
    : UnitControl(window, unit), titles_(titles), pageCount_(static_cast<int>(pageCount)), current_(unit.state > 0 ? unit.state : 1) {}

PropertyValue PageControl::Read(int index) const {
  if (index == kCurrentPage) return std::int32_t{current_};
  return UnitControl::Read(index);
}

void PageControl::Write(int index, const PropertyValue& value) {
  if (index != kCurrentPage) return;
  const auto* v = std::get_if<std::int32_t>(&value);
  // Non-int32 values and pages outside 1..pageCount_ are ignored: with 3 pages, 0 and 4 change
  // nothing.
  if (!v || *v < 1 || *v > pageCount_) return;
  current_ = *v;
  ShowCurrentPage();
}

void PageControl::AddChild(UnitControl* child, int page) { children_.emplace_back(child, page); }

void PageControl::ShowCurrentPage() {
  std::vector<UnitControl*> shown;
  for (auto& [child, page] : children_) {
    HWND h = child->Handle();
    // Children that have no window yet are left as they are, and so are page-0 children, which
    // show on every page.
    if (!h || page == 0) continue;
    const bool wasVisible = (GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE) != 0;
    if (page == current_) {
      // SW_SHOWNA shows the child without activating it. Only children that were hidden are
      // recorded, so a child already in view keeps its old shown time.
      ShowWindow(h, SW_SHOWNA);
      if (!wasVisible) shown.push_back(child);
    } else {
      ShowWindow(h, SW_HIDE);
    }
  }
  // No key may reach a control that no longer shows, such as the folder field.
  HWND focus = GetFocus();
  if (hwnd_ && focus && IsChild(hwnd_, focus) && !IsWindowVisible(focus)) SetFocus(hwnd_);
  if (hwnd_) {
    // Redraws this control and all its children immediately.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  const DWORD now = GetTickCount();
  for (UnitControl* child : shown) child->MarkShown(now);
}

void PageControl::Paint(Gdiplus::Graphics& g, int width, int height) {
  // The tab strip: one tab per page title, the current one marked.
  const float top = static_cast<float>(height - kTabStripHeight);
  const float tabWidth = 80.0f;
  for (int i = 0; i < pageCount_; ++i) {
    const Gdiplus::RectF tab(static_cast<float>(i) * tabWidth, top, tabWidth, static_cast<float>(kTabStripHeight));
    // Pages are numbered from 1, so tab i is current when i + 1 equals current_.
    Gdiplus::SolidBrush brush(ToColor(i + 1 == current_ ? Rgb{255, 255, 255} : Rgb{238, 241, 245}));
    g.FillRectangle(&brush, tab);
    DrawTextLine(g, titles_[i], unit_.font, unit_.text, tab, Gdiplus::StringAlignmentCenter);
  }
  (void)width;
}
