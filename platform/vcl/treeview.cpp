// [SECTION] TTreeNode
// [SECTION] TTreeNodes
// [SECTION] TTreeView: layout
// [SECTION] TTreeView: painting
// [SECTION] TTreeView: mouse and keys
// [SECTION] Registration
#include "platform/vcl/treeview.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/text.h"
#include "platform/vcl/controlgdi.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"

namespace kyt {

// [SECTION] TTreeNode

TTreeNode::TTreeNode(TTreeNodes* Owner, TTreeNode* aParent, TKytString aText)
    : FOwner(Owner), FParent(aParent), FText(std::move(aText)) {}

// Stores the text and asks for a repaint through the owner. No layout is cached: TextRect measures
// the text again whenever it is asked, so a longer caption needs no other update.
void TTreeNode::SetText(const TKytString& aValue) {
  FText = aValue;
  FOwner->Changed();
}

void TTreeNode::SetImageIndex(Integer aValue) {
  FImageIndex = aValue;
  FOwner->Changed();
}

// Null once the view's destructor has cut the link, so code that runs while the nodes are being
// destroyed must not rely on it.
TTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

Integer TTreeNode::Index() const {
  // SiblingsOf wants a non-const node because it hands out a list that can be changed; here the
  // list is just read. The position is not stored in the node, so this is a linear search, and
  // inserting or deleting needs no renumbering.
  auto& list = FOwner->SiblingsOf(const_cast<TTreeNode*>(this));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<Integer>(i);
  return -1;
}

Integer TTreeNode::Level() const {
  // Counts the ancestors: a top-level node has level 0, its child 1, its grandchild 2.
  Integer l = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++l;
  return l;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  auto& list = FOwner->SiblingsOf(const_cast<TTreeNode*>(this));
  Integer i = Index();
  // Compares as signed integers, so the last node yields nullptr rather than an index past the
  // end.
  return i + 1 < static_cast<Integer>(list.size()) ? list[static_cast<size_t>(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  auto& list = FOwner->SiblingsOf(const_cast<TTreeNode*>(this));
  Integer i = Index();
  return i > 0 ? list[static_cast<size_t>(i - 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  // Depth first: down to the first child if there is one, otherwise to the next sibling of the
  // nearest ancestor-or-self that has one. With roots A (children B, C) and D, the walk is A, B,
  // C, D; from C it climbs to A and takes D.
  if (!FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  // Same walk as GetNext, but a collapsed node's children are stepped over. Both tests are needed,
  // since a node can stay expanded after its last child has been deleted. The start node is taken
  // to be shown itself; its ancestors are not checked.
  if (FExpanded && !FChildren.empty()) return FChildren.front().get();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  // The reverse of GetNextVisible: the row above is the deepest last shown descendant of the
  // previous sibling, or the parent when the node is a first child. For the first root both are
  // missing and the result is nullptr.
  TTreeNode* p = GetPrevSibling();
  if (!p) return FParent;
  while (p->FExpanded && !p->FChildren.empty()) p = p->FChildren.back().get();
  return p;
}

bool TTreeNode::IsVisible() const {
  // Looks at the ancestors, not at the node's own state: a collapsed node can still be shown
  // itself. A root has no ancestors and so is visible by definition, even if it is scrolled out of
  // view.
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

void TTreeNode::SetExpanded(bool aValue) {
  // Setting the same state again stops here, so OnExpanded and OnCollapsed fire on real changes
  // and not on repeated calls.
  if (FExpanded == aValue) return;
  FExpanded = aValue;
  // The flag is already changed at this point. NodeExpanded reads it to decide whether the
  // selection must move and which event to fire.
  TreeView()->NodeExpanded(this);
}

void TTreeNode::Expand(bool aRecurse) {
  // A leaf is not marked as expanded, so it raises no event. The node opens before its descendants
  // do, and the events come in that order.
  if (HasChildren()) SetExpanded(true);
  if (aRecurse)
    for (auto& c : FChildren) c->Expand(true);
}

void TTreeNode::Collapse(bool aRecurse) {
  // Children first, then the node itself. A selection deep inside therefore climbs one level at a
  // time, with an OnChange for each step, until it rests on the node that collapses last.
  if (aRecurse)
    for (auto& c : FChildren) c->Collapse(true);
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

// [SECTION] TTreeNodes

TTreeNodes::~TTreeNodes() = default;

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* aNode) {
  // The list that holds the node itself, not the one of its children. Null and a node without a
  // parent both mean the top level.
  return aNode && aNode->FParent ? aNode->FParent->FChildren : FRoots;
}

void TTreeNodes::Changed() {
  // FOwner is null while the view is being destroyed; the nodes then change without a repaint.
  if (FOwner) FOwner->NodeChanged();
}

TTreeNode* TTreeNodes::Add(TTreeNode* aSibling, const TKytString& aText) {
  // Takes just the parent from aSibling. The new node goes to the end of that level, not next to
  // aSibling.
  return AddChild(aSibling ? aSibling->FParent : nullptr, aText);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* aParent, const TKytString& aText) {
  auto& list = aParent ? aParent->FChildren : FRoots;
  // The list owns the node, and callers get a plain pointer. It stays valid when the vector grows,
  // because the nodes live on the heap and just the unique_ptrs move; it dies when the node or an
  // ancestor is deleted.
  list.push_back(std::make_unique<TTreeNode>(this, aParent, aText));
  Changed();
  return list.back().get();
}

void TTreeNodes::Delete(TTreeNode* aNode) {
  if (!aNode) return;
  // Must come before the erase: the view walks the Parent() chain from its selected and top nodes
  // to see whether they lie in this subtree, and that chain has to be alive still.
  if (FOwner) FOwner->NodeDeleting(aNode);
  auto& list = SiblingsOf(aNode);
  // Erasing the unique_ptr destroys the whole subtree with it, so pointers to aNode and its
  // descendants dangle from here on.
  std::erase_if(list, [aNode](const std::unique_ptr<TTreeNode>& n) { return n.get() == aNode; });
  Changed();
}

// Goes through Delete for each root rather than clearing the vector, so the view drops its
// selection and top row. Taking the last root first means no other entries have to be shifted.
void TTreeNodes::Clear() {
  while (!FRoots.empty()) Delete(FRoots.back().get());
}

// Walks the whole tree on each call. For a loop over the nodes use GetFirstNode and GetNext; Count
// with Item takes quadratic time.
Integer TTreeNodes::Count() const {
  Integer n = 0;
  for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext()) ++n;
  return n;
}

TTreeNode* TTreeNodes::Item(Integer aIndex) const {
  TTreeNode* p = GetFirstNode();
  for (Integer i = 0; p && i < aIndex; ++i) p = p->GetNext();
  // A negative index skips the loop and leaves p on the first node, hence the test here. An index
  // past the end has already run p to nullptr.
  return aIndex >= 0 ? p : nullptr;
}

void TTreeNodes::SetStrings(const std::vector<TKytString>& aLines) {
  Clear();
  // The last node of every level so far; a line deeper than one level below
  // the previous one hangs under that one.
  std::vector<TTreeNode*> path;
  for (const TKytString& line : aLines) {
    // Each leading tab or space counts as one level, so two spaces mean level 2, the same as two
    // tabs.
    size_t level = 0;
    while (level < line.size() && (line[level] == u'\t' || line[level] == u' ')) ++level;
    // path holds one node per open level, so its size is the deepest level this line can have.
    // After a lone root the size is 1, and a line with three tabs is taken as level 1.
    level = std::min(level, path.size());
    TTreeNode* parent = level > 0 ? path[level - 1] : nullptr;
    // Cuts off the indentation. A line of blanks gives npos, which min turns into the line's
    // length, so substr yields an empty text instead of throwing.
    TTreeNode* node = AddChild(parent, line.substr(std::min(line.find_first_not_of(u"\t "), line.size())));
    // Drops the nodes of this level and below, then makes the new node the last of its level. For
    // Fruits, tab Apple, Vegetables the path goes [Fruits], [Fruits, Apple], [Vegetables].
    path.resize(level);
    path.push_back(node);
  }
}

// The inverse of SetStrings: one tab per level in depth-first order, so each parent comes before
// its children. Image indexes, data pointers and expanded states are not part of the lines.
std::vector<TKytString> TTreeNodes::GetStrings() const {
  std::vector<TKytString> lines;
  for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext())
    lines.push_back(TKytString(static_cast<size_t>(p->Level()), u'\t') + p->Text());
  return lines;
}

void TTreeNodes::DefineProperties(TFiler* aFiler) {
  // Stores the tree as one list of strings. The last argument is false for a tree without nodes.
  aFiler->DefineProperty(
      u"Strings",
      [this](TReader& R) {
        // The list is read to its end before SetStrings replaces the present nodes, so an
        // exception while reading leaves them as they were.
        std::vector<TKytString> lines;
        R.ReadListBegin();
        while (!R.EndOfList()) lines.push_back(R.ReadString());
        R.ReadListEnd();
        SetStrings(lines);
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (const TKytString& s : GetStrings()) W.WriteString(s);
        W.WriteListEnd();
      },
      !FRoots.empty());
}

// [SECTION] TTreeView: layout

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner) {
  // Painting covers the whole client area itself: Paint fills it with Color and EraseBackground
  // does nothing, which is what csOpaque declares.
  SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
  FItems = std::make_unique<TTreeNodes>(this);
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

TTreeView::~TTreeView() {
  // Must happen while the link still exists; the list would otherwise keep a pointer to a
  // destroyed TChangeLink.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  FSelected = FTopItem = nullptr;
  if (FItems) {
    // The nodes go without telling a view that is going away.
    auto items = std::move(FItems);
    // With the owner cleared, Changed() and Delete no longer call back into the half-destroyed
    // view. The nodes are freed at the end of this block, when the local variable goes.
    items->FOwner = nullptr;
  }
}

namespace {
constexpr Integer kBorder = 2;
constexpr Integer kScrollBarWidth = 13;  // the vertical scroll bar, and its arrow boxes' height
// A node counts as part of its own subtree. Callers that mean proper descendants must compare the
// two pointers first, as NodeExpanded does.
bool IsInSubtree(const TTreeNode* aNode, const TTreeNode* aRoot) {
  for (const TTreeNode* n = aNode; n; n = n->Parent())
    if (n == aRoot) return true;
  return false;
}
}  // namespace

void TTreeView::NodeChanged() { Invalidate(); }

void TTreeView::NodeDeleting(TTreeNode* aNode) {
  // A null top item stands for the first node, so the view jumps to the top when its top row is
  // deleted.
  if (FTopItem && IsInSubtree(FTopItem, aNode)) FTopItem = nullptr;
  if (FSelected && IsInSubtree(FSelected, aNode)) {
    FSelected = nullptr;
    // Fires before the node is removed, so a handler still sees it in the tree although Selected()
    // is already null.
    if (FOnChange) FOnChange(this, nullptr);
  }
}

void TTreeView::NodeExpanded(TTreeNode* aNode) {
  // A collapsed node takes the selection and the top row from its children.
  if (!aNode->Expanded()) {
    // aNode is already collapsed, and MakeVisible, called by SetSelected, expands its ancestors
    // but not aNode itself, so this does not undo the collapse.
    if (FSelected && FSelected != aNode && IsInSubtree(FSelected, aNode)) SetSelected(aNode);
    if (FTopItem && FTopItem != aNode && IsInSubtree(FTopItem, aNode)) FTopItem = aNode;
  }
  Invalidate();
  // The event comes last, when selection, top row and flag agree with each other.
  const TTVExpandedEvent& e = aNode->Expanded() ? FOnExpanded : FOnCollapsed;
  if (e) e(this, aNode);
}

Integer TTreeView::RowHeight() const {
  HDC dc = CreateCompatibleDC(nullptr);
  // The font is selected into a scratch device context just to measure it. The old font goes back
  // before DeleteDC, so the control's font is not left selected in a context that is being
  // deleted.
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(const_cast<TTreeView*>(this)));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Three pixels of air around the text, and at least 16 in total: a font 13 high gives 16, one 20
  // high gives 23.
  return std::max(tm.tmHeight + 3, 16);
}

Integer TTreeView::VisibleRow(const TTreeNode* aNode) const {
  // Rows are counted over the whole shown tree, not from the top of the window. -1 means null, or
  // hidden under a collapsed ancestor. The IsVisible test spares a full walk for hidden nodes.
  if (!aNode || !aNode->IsVisible()) return -1;
  Integer row = 0;
  for (TTreeNode* p = FItems->GetFirstNode(); p; p = p->GetNextVisible(), ++row)
    if (p == aNode) return row;
  return -1;
}

TTreeNode* TTreeView::NodeOfRow(Integer aRow) const {
  if (aRow < 0) return nullptr;
  TTreeNode* p = FItems->GetFirstNode();
  // Inverse of VisibleRow. A row past the last shown node gives nullptr.
  for (Integer i = 0; p && i < aRow; ++i) p = p->GetNextVisible();
  return p;
}

// Counts whole rows: a height of 97 with 16-pixel rows gives 93 / 16 = 5. At least 1, so that
// paging and the scroll range keep working in a very low control.
Integer TTreeView::VisibleRows() const { return std::max((Height() - 2 * kBorder) / RowHeight(), 1); }

Integer TTreeView::ShownNodeCount() const {
  Integer n = 0;
  for (TTreeNode* p = FItems->GetFirstNode(); p; p = p->GetNextVisible()) ++n;
  return n;
}

bool TTreeView::ScrollBarShown() const { return ShownNodeCount() > VisibleRows(); }

TRect TTreeView::ScrollBarRect() const {
  if (!ScrollBarShown()) return TRect();
  return Rect(Width() - kBorder - kScrollBarWidth, kBorder, Width() - kBorder, Height() - kBorder);
}

void TTreeView::ScrollRows(Integer aRows) {
  // The top row may go no further than the last full page. With 20 shown nodes and 5 rows the
  // limit is 15: from row 14, scrolling by 5 stops at 15, not 19. A null top item counts as row 0.
  const Integer top = std::clamp(std::max(VisibleRow(FTopItem), 0) + aRows, 0,
                                 std::max(ShownNodeCount() - VisibleRows(), 0));
  SetTopItem(NodeOfRow(top));
}

void TTreeView::SetTopItem(TTreeNode* aNode) {
  // A hidden node cannot be the top row, since VisibleRow would give -1 for it. Null is allowed
  // and means the first node.
  if (aNode && !aNode->IsVisible()) return;
  FTopItem = aNode;
  Invalidate();
}

void TTreeView::MakeVisible(TTreeNode* aNode) {
  if (!aNode) return;
  // The ancestors must be open before the row is looked up, otherwise VisibleRow answers -1.
  // Opening them can fire OnExpanded.
  for (TTreeNode* p = aNode->Parent(); p; p = p->Parent()) p->Expand(false);
  // Scrolls as little as possible. With top 0 and 5 rows, a node in row 7 gets top 7 - 5 + 1 = 3,
  // so it becomes the last full row; a node above the top becomes the top row.
  Integer row = VisibleRow(aNode), top = std::max(VisibleRow(FTopItem), 0), rows = VisibleRows();
  if (row < top) SetTopItem(aNode);
  else if (row >= top + rows) SetTopItem(NodeOfRow(row - rows + 1));
}

// Left edge of a level's column. With the default indent of 19, level 0 starts at 2 and level 1 at
// 21. Without ShowRoot everything moves one column left, so level 1 starts at 2 and level 0 falls
// outside the control.
Integer TTreeView::LevelX(Integer aLevel) const { return kBorder + (aLevel + (FShowRoot ? 0 : -1)) * FIndent; }

TRect TTreeView::NodeRect(const TTreeNode* aNode) const {
  Integer row = VisibleRow(aNode) - std::max(VisibleRow(FTopItem), 0);
  // Rows above the top give an empty rectangle. Rows below the bottom do not: they get coordinates
  // past the control's height, which Paint uses to end its loop.
  if (VisibleRow(aNode) < 0 || row < 0) return TRect();
  Integer h = RowHeight();
  const Integer right = Width() - kBorder - (ScrollBarShown() ? kScrollBarWidth : 0);
  return Rect(kBorder, kBorder + row * h, right, kBorder + (row + 1) * h);
}

TRect TTreeView::ButtonRect(const TTreeNode* aNode) const {
  TRect r = NodeRect(aNode);
  if (r.IsEmpty() || !aNode->HasChildren() || !FShowButtons || (!FShowRoot && aNode->Level() == 0)) return TRect();
  Integer cx = LevelX(aNode->Level()) + FIndent / 2, cy = r.Top + r.Height() / 2;
  // A 9 by 9 box around the centre of the level's column; the odd size gives the plus sign a true
  // middle pixel.
  return Rect(cx - 4, cy - 4, cx + 5, cy + 5);
}

TRect TTreeView::TextRect(const TTreeNode* aNode) const {
  TRect r = NodeRect(aNode);
  if (r.IsEmpty()) return r;
  // The text starts one column to the right of the node's own level, after the image if there is a
  // list. At level 0 with indent 19 that is x = 22, or 40 with images 16 wide. The space is kept
  // for nodes without an image too.
  Integer x = LevelX(aNode->Level() + 1) + 1 + (FImages ? FImages->Width() + 2 : 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFontHandle(const_cast<TTreeView*>(this)));
  TSize sz;
  GetTextExtentPoint32W(dc, aNode->Text().data(), static_cast<Integer>(aNode->Text().size()), &sz);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The 4 extra pixels are two on either side, as Paint writes the text at Left + 2.
  return Rect(x, r.Top, x + sz.cx + 4, r.Bottom);
}

TTreeNode* TTreeView::GetNodeAt(Integer aX, Integer aY) const {
  // The whole row counts, not just the text, and the strip under the scroll bar is not excluded.
  // MouseDown therefore has to test the scroll bar first.
  if (aX < kBorder || aX >= Width() - kBorder || aY < kBorder) return nullptr;
  return NodeOfRow(std::max(VisibleRow(FTopItem), 0) + (aY - kBorder) / RowHeight());
}

void TTreeView::SetSelected(TTreeNode* aNode) {
  if (aNode == FSelected) return;
  // The new selection is in place before MakeVisible runs, so OnExpanded handlers called from
  // there already see it; OnChange follows at the end.
  FSelected = aNode;
  MakeVisible(aNode);
  Invalidate();
  if (FOnChange) FOnChange(this, aNode);
}

void TTreeView::SetShowButtons(bool aValue) {
  FShowButtons = aValue;
  Invalidate();
}
void TTreeView::SetShowLines(bool aValue) {
  FShowLines = aValue;
  Invalidate();
}
void TTreeView::SetShowRoot(bool aValue) {
  FShowRoot = aValue;
  Invalidate();
}
void TTreeView::SetHideSelection(bool aValue) {
  FHideSelection = aValue;
  Invalidate();
}
void TTreeView::SetIndent(Integer aValue) {
  // Not below 8, so the columns that the lines and buttons are centred in keep some width.
  FIndent = std::max(aValue, 8);
  Invalidate();
}
void TTreeView::SetImages(TCustomImageList* aValue) {
  // The link is made once, with the first list, and is then used again for later lists. Its
  // handler repaints the tree when the list's images change.
  if (aValue && !FImageChangeLink) {
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  }
  if (AttachImageList(this, FImages, aValue, FImageChangeLink.get())) Invalidate();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The list is going away on its own; with the pointer cleared, neither Paint nor the destructor
  // touches it again.
  if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

void TTreeView::FullExpand() {
  for (Integer i = 0; i < FItems->RootCount(); ++i) FItems->Root(i)->Expand(true);
}

void TTreeView::FullCollapse() {
  for (Integer i = 0; i < FItems->RootCount(); ++i) FItems->Root(i)->Collapse(true);
}

// [SECTION] TTreeView: painting

namespace {
// Every other pixel, by absolute position, as the classic dotted lines are.
void DottedH(HDC aDC, Integer aX1, Integer aX2, Integer aY, TColor aC) {
  for (Integer x = aX1; x < aX2; ++x)
    if (((x + aY) & 1) == 0) FillSolid(aDC, Rect(x, aY, x + 1, aY + 1), aC);
}
void DottedV(HDC aDC, Integer aX, Integer aY1, Integer aY2, TColor aC) {
  for (Integer y = aY1; y < aY2; ++y)
    if (((aX + y) & 1) == 0) FillSolid(aDC, Rect(aX, y, aX + 1, y + 1), aC);
}
}  // namespace

TRect TTreeView::ScrollThumbRect() const {
  const TRect bar = ScrollBarRect();
  const Integer track = bar.Height() - 2 * kScrollBarWidth, total = ShownNodeCount();
  if (bar.IsEmpty() || track <= 0 || total <= 0) return TRect();
  // The thumb's share of the track equals the shown share of the rows, but at least 8 pixels.
  // Height 97 gives a track of 93 - 26 = 67; with 5 of 20 rows the length is 67 * 5 / 20 = 16.
  const Integer len = std::max(track * VisibleRows() / total, std::min<Integer>(8, track));
  const Integer range = std::max(total - VisibleRows(), 1);
  // Spreads the remaining track over the possible top rows. In the same example 51 pixels cover
  // rows 0 to 15, so top row 15 puts the thumb right against the lower arrow box.
  const Integer pos = (track - len) * std::clamp(std::max(VisibleRow(FTopItem), 0), 0, range) / range;
  const Integer top = bar.Top + kScrollBarWidth + pos;
  return Rect(bar.Left, top, bar.Right, top + len);
}

void TTreeView::PaintScrollBar(HDC dc) {
  const TRect bar = ScrollBarRect();
  if (bar.IsEmpty()) return;
  FillSolid(dc, bar, clScrollBar);
  auto box = [&](const TRect& r) {
    FillSolid(dc, r, clBtnShadow);
    FillSolid(dc, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnFace);
  };
  const TRect up = Rect(bar.Left, bar.Top, bar.Right, bar.Top + kScrollBarWidth);
  const TRect down = Rect(bar.Left, bar.Bottom - kScrollBarWidth, bar.Right, bar.Bottom);
  box(up);
  box(down);
  // The arrows: small triangles, pointing up and down.
  const Integer cx = (bar.Left + bar.Right) / 2;
  for (Integer i = 0; i < 4; ++i) {
    // Row i is 2i + 1 pixels wide, so the triangle grows 1, 3, 5, 7 away from its tip; the lower
    // arrow is the same shape built upwards.
    FillSolid(dc, Rect(cx - i, up.Top + 4 + i, cx + i + 1, up.Top + 5 + i), clWindowText);
    FillSolid(dc, Rect(cx - i, down.Bottom - 5 - i, cx + i + 1, down.Bottom - 4 - i), clWindowText);
  }
  const TRect thumb = ScrollThumbRect();
  if (!thumb.IsEmpty()) box(thumb);
}

void TTreeView::Paint() {
  HDC dc = CanvasHandle(Canvas());
  if (!dc) return;
  TRect r = ClientRect();
  // BF_ADJUST shrinks r to the area inside the sunken edge. The fill, the clip and the loop's end
  // all use this smaller rectangle.
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillSolid(dc, r, Color());
  Integer saved = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  HGDIOBJ oldFont = SelectObject(dc, ControlFontHandle(this));
  SetBkMode(dc, TRANSPARENT);
  bool enabled = IsEnabledInTree();
  Integer half = FIndent / 2;
  for (TTreeNode* n = FTopItem ? FTopItem : FItems->GetFirstNode(); n; n = n->GetNextVisible()) {
    TRect row = NodeRect(n);
    // Rows come from top to bottom, so the first one that starts below the inner area ends the
    // painting. One that is partly visible is still drawn and clipped.
    if (row.Top >= r.Bottom) break;
    Integer level = n->Level(), cy = row.Top + row.Height() / 2;
    if (FShowLines) {
      // Its own column: up to the middle, on down when a sibling follows;
      // the columns of ancestors that have siblings after them.
      Integer cx = LevelX(level) + half;
      if (FShowRoot || level > 0) {
        // Nothing lies above the very first root, so its line starts at the middle of the row
        // instead of the top.
        bool first = !n->Parent() && n->Index() == 0;
        DottedV(dc, cx, first ? cy : row.Top, n->GetNextSibling() ? row.Bottom : cy + 1, clBtnShadow);
        DottedH(dc, cx, LevelX(level + 1) + 1, cy, clBtnShadow);
      }
      for (TTreeNode* a = n->Parent(); a; a = a->Parent())
        if (a->GetNextSibling() && (FShowRoot || a->Level() > 0))
          DottedV(dc, LevelX(a->Level()) + half, row.Top, row.Bottom, clBtnShadow);
    }
    TRect b = ButtonRect(n);
    if (!b.IsEmpty()) {
      FillSolid(dc, b, clBtnShadow);
      FillSolid(dc, Rect(b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1), clWindow);
      // The minus bar is drawn for both states; a collapsed node gets the upright bar as well,
      // which makes it a plus.
      FillSolid(dc, Rect(b.Left + 2, b.Top + 4, b.Right - 2, b.Top + 5), clWindowText);
      if (!n->Expanded()) FillSolid(dc, Rect(b.Left + 4, b.Top + 2, b.Left + 5, b.Bottom - 2), clWindowText);
    }
    TRect t = TextRect(n);
    // An index outside the list, such as the default -1, draws no image and leaves the space
    // blank.
    if (FImages && n->ImageIndex() >= 0 && n->ImageIndex() < FImages->Count())
      FImages->Draw(Canvas(), t.Left - FImages->Width() - 2, row.Top + (row.Height() - FImages->Height()) / 2,
                    n->ImageIndex(), enabled);
    bool selected = n == FSelected;
    bool focused = Focused();
    TColor text = enabled ? ControlFontColor(this) : clGrayText;
    // Without the focus the selection is grey, or not marked at all when HideSelection is set.
    if (selected && (focused || !FHideSelection)) {
      FillSolid(dc, Rect(t.Left, t.Top, t.Right, t.Bottom), focused ? clHighlight : clBtnFace);
      if (focused) text = clHighlightText;
    }
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(text)));
    TSize sz;
    GetTextExtentPoint32W(dc, n->Text().data(), static_cast<Integer>(n->Text().size()), &sz);
    TextOutW(dc, t.Left + 2, row.Top + (row.Height() - sz.cy) / 2, n->Text().data(),
             static_cast<Integer>(n->Text().size()));
    if (selected && focused) {
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      TRect f = t;
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
  // Lifts the clip and the other changes made since SaveDC. The scroll bar is painted afterwards
  // so that it covers long texts that ran under it.
  RestoreDC(dc, saved);
  PaintScrollBar(dc);
}

// [SECTION] TTreeView: mouse and keys

void TTreeView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
    // The selection is coloured by focus, so both changes need a repaint. The message still goes
    // on to the inherited handler.
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_MOUSEWHEEL: {
      SmallInt delta = static_cast<SmallInt>(Message.WParamHi());
      // A usual wheel notch of 120 gives 3 rows. The sign is turned because a positive delta means
      // away from the user, that is, up. The message ends here and is not passed on.
      ScrollRows(-delta / 40);
      return;
    }
    default: break;
  }
  TCustomControl::WndProc(Message);
}

void TTreeView::MouseDown(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) {
  if (CanFocus() && !Focused()) SetFocus();
  // Tested before the nodes, because GetNodeAt would report the row behind the bar. A click on the
  // thumb itself falls through all four cases and scrolls nothing.
  if (const TRect bar = ScrollBarRect(); aButton == mbLeft && PtInRect(bar, Point(aX, aY))) {
    // The arrows scroll a row, the track above or below the thumb a page.
    const TRect thumb = ScrollThumbRect();
    if (aY < bar.Top + kScrollBarWidth) ScrollRows(-1);
    else if (aY >= bar.Bottom - kScrollBarWidth) ScrollRows(1);
    else if (aY < thumb.Top) ScrollRows(-VisibleRows());
    else if (aY >= thumb.Bottom) ScrollRows(VisibleRows());
    TCustomControl::MouseDown(aButton, aShift, aX, aY);
    return;
  }
  if (TTreeNode* n = GetNodeAt(aX, aY); n && (aButton == mbLeft || aButton == mbRight)) {
    TRect b = ButtonRect(n);
    // Makes the target 2 pixels larger on each side, 13 by 13 instead of 9 by 9. A click that
    // toggles the node leaves the selection to NodeExpanded.
    InflateRect(b, 2, 2);
    if (aButton == mbLeft && !b.IsEmpty() && PtInRect(b, Point(aX, aY))) n->SetExpanded(!n->Expanded());
    else SetSelected(n);
  }
  TCustomControl::MouseDown(aButton, aShift, aX, aY);
}

void TTreeView::DblClick() {
  if (FSelected && FSelected->HasChildren()) FSelected->SetExpanded(!FSelected->Expanded());
  TCustomControl::DblClick();
}

void TTreeView::KeyDown(Word& aKey, TShiftState aShift) {
  TCustomControl::KeyDown(aKey, aShift);
  // The inherited handler runs first and may use up the key by setting it to 0; the tree then does
  // nothing.
  if (aKey == 0) return;
  TTreeNode* s = FSelected;
  TTreeNode* first = FItems->GetFirstNode();
  if (!first) return;
  auto last = [&] {
    TTreeNode* p = first;
    while (TTreeNode* n = p->GetNextVisible()) p = n;
    return p;
  };
  // Moves count rows down, or up when negative, and stays on the first or last shown node when it
  // gets there. Just one of the two loops runs. Without a selection it starts from the first node.
  auto step = [&](Integer count) {
    TTreeNode* p = s ? s : first;
    for (Integer i = 0; i < count; ++i)
      if (TTreeNode* n = p->GetNextVisible()) p = n;
    for (Integer i = 0; i > count; --i)
      if (TTreeNode* n = p->GetPrevVisible()) p = n;
    return p;
  };
  switch (aKey) {
    case VK_DOWN: SetSelected(s ? step(1) : first); break;
    case VK_UP: SetSelected(s ? step(-1) : first); break;
    // One row less than a page, so a row of the old page stays as a landmark: with 5 rows, from
    // row 2 to row 6.
    case VK_NEXT: SetSelected(step(VisibleRows() - 1)); break;
    case VK_PRIOR: SetSelected(step(1 - VisibleRows())); break;
    case VK_HOME: SetSelected(first); break;
    case VK_END: SetSelected(last()); break;
    case VK_RIGHT:
      // Two presses on a closed node first open it and then enter it; a leaf ignores the key.
      if (s && s->HasChildren()) s->Expanded() ? SetSelected(s->Item(0)) : s->Expand(false);
      break;
    case VK_LEFT:
      if (s && s->Expanded()) s->Collapse(false);
      else if (s && s->Parent()) SetSelected(s->Parent());
      break;
    case VK_ADD:
      if (s) s->Expand(false);
      break;
    case VK_SUBTRACT:
      if (s) s->Collapse(false);
      break;
    case VK_MULTIPLY:
      if (s) s->Expand(true);
      break;
    default: return;
  }
  // Marks the key as used. Keys that the switch does not know return before this and keep their
  // value.
  aKey = 0;
}

// [SECTION] Registration

KYT_DEFINE_CLASS(TTreeNodes)
void TTreeNodes::DefinePublished(TClassBuilder<TTreeNodes>&) {}

KYT_DEFINE_CLASS(TTreeView)
void TTreeView::DefinePublished(TClassBuilder<TTreeView>& B) {
  using C = TTreeView;
  // Items has no setter: the node list belongs to the view for its whole life, and stored nodes
  // come in through TTreeNodes::DefineProperties.
  B.Prop(u"Items", &C::Items, nullptr)
      .Prop(u"Images", &C::Images, &C::SetImages)
      .Prop(u"ShowButtons", &C::ShowButtons, &C::SetShowButtons)
      .Prop(u"ShowLines", &C::ShowLines, &C::SetShowLines)
      .Prop(u"ShowRoot", &C::ShowRoot, &C::SetShowRoot)
      .Prop(u"HideSelection", &C::HideSelection, &C::SetHideSelection)
      .Prop(u"Indent", &C::Indent, &C::SetIndent)
      .Prop(u"OnChange", &C::OnChange, &C::SetOnChange)
      .Prop(u"OnExpanded", &C::OnExpanded, &C::SetOnExpanded)
      .Prop(u"OnCollapsed", &C::OnCollapsed, &C::SetOnCollapsed);
}

}  // namespace kyt
