// TTreeView: a tree of text items with +/- buttons and dotted lines in the
// classic look. A click on a button, a double click on an item or the keys
// + and - expand and collapse; Up/Down/Home/End/PgUp/PgDn move the selection,
// Right expands or goes to the first child, Left collapses or goes to the
// parent, * expands everything below the selection.
//
// A stored form lists the items as strings whose leading tabs give their
// level:
//
//   Items.Strings = (
//     'Fruits'
//     #9'Apple'
//     'Vegetables')
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/controls.h"

namespace kyt {

class TCustomImageList;
class TTreeNodes;
class TTreeView;
class TChangeLink;

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* Owner, TTreeNode* aParent, TKytString aText);
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  const TKytString& Text() const { return FText; }
  void SetText(const TKytString& aValue);
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer aValue);
  void* Data() const { return FData; }
  void SetData(void* aValue) { FData = aValue; }

  TTreeNode* Parent() const { return FParent; }
  Integer Count() const { return static_cast<Integer>(FChildren.size()); }
  TTreeNode* Item(Integer aIndex) const { return FChildren.at(static_cast<size_t>(aIndex)).get(); }
  bool HasChildren() const { return !FChildren.empty(); }
  Integer Index() const;
  Integer Level() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next and previous node of the depth-first order, and of the nodes
  // shown (those whose parents are all expanded).
  TTreeNode* GetNext() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  bool IsVisible() const;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool aValue);
  void Expand(bool aRecurse);
  void Collapse(bool aRecurse);
  bool Selected() const;
  TTreeView* TreeView() const;

 private:
  friend class TTreeNodes;
  TTreeNodes* FOwner;  // not owned
  TTreeNode* FParent;  // not owned
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  TKytString FText;
  Integer FImageIndex = -1;
  void* FData = nullptr;
  bool FExpanded = false;
};

// The nodes of a tree view: the top-level nodes and, under each, its own.
class TTreeNodes : public TPersistent {
  KYT_PUBLISHED(TTreeNodes, TPersistent)

 public:
  explicit TTreeNodes(TTreeView* Owner) : FOwner(Owner) {}
  ~TTreeNodes() override;
  TTreeView* Owner() const { return FOwner; }

  // A node at the end of aSibling's level (the top level for nullptr).
  TTreeNode* Add(TTreeNode* aSibling, const TKytString& aText);
  // A node at the end of aParent's children (the top level for nullptr).
  TTreeNode* AddChild(TTreeNode* aParent, const TKytString& aText);
  // Removes the node with its children.
  void Delete(TTreeNode* aNode);
  void Clear();
  // All nodes in depth-first order.
  Integer Count() const;
  TTreeNode* Item(Integer aIndex) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  Integer RootCount() const { return static_cast<Integer>(FRoots.size()); }
  TTreeNode* Root(Integer aIndex) const { return FRoots.at(static_cast<size_t>(aIndex)).get(); }
  // Replaces the nodes by tab-indented lines (as stored forms list them).
  void SetStrings(const std::vector<TKytString>& aLines);
  std::vector<TKytString> GetStrings() const;
  void DefineProperties(TFiler* aFiler) override;

 private:
  friend class TTreeNode;
  friend class TTreeView;
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* aNode);
  void Changed();
  TTreeView* FOwner;  // not owned
  std::vector<std::unique_ptr<TTreeNode>> FRoots;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TCustomControl {
  KYT_PUBLISHED(TTreeView, TCustomControl)

 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* aNode);
  // The first node shown at the top.
  TTreeNode* TopItem() const { return FTopItem; }
  void SetTopItem(TTreeNode* aNode);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool aValue);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool aValue);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool aValue);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool aValue);
  Integer Indent() const { return FIndent; }
  void SetIndent(Integer aValue);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* aValue);

  // The node in the row at aY (client coordinates), or nullptr; and where a
  // row's parts lie.
  TTreeNode* GetNodeAt(Integer aX, Integer aY) const;
  TRect NodeRect(const TTreeNode* aNode) const;  // the whole row; empty when not shown
  TRect ButtonRect(const TTreeNode* aNode) const;
  TRect TextRect(const TTreeNode* aNode) const;
  Integer RowHeight() const;
  // A vertical scroll bar shows at the right while the shown nodes do not
  // fit the height: its arrows scroll a row, its track a page.
  bool ScrollBarShown() const;
  TRect ScrollBarRect() const;  // empty when not shown
  TRect ScrollThumbRect() const;
  // Scrolls by aRows rows (negative: up), within the shown nodes.
  void ScrollRows(Integer aRows);
  void FullExpand();
  void FullCollapse();

  const TTVChangedEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TTVChangedEvent aValue) { FOnChange = std::move(aValue); }
  const TTVExpandedEvent& OnExpanded() const { return FOnExpanded; }
  void SetOnExpanded(TTVExpandedEvent aValue) { FOnExpanded = std::move(aValue); }
  const TTVExpandedEvent& OnCollapsed() const { return FOnCollapsed; }
  void SetOnCollapsed(TTVExpandedEvent aValue) { FOnCollapsed = std::move(aValue); }

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void EraseBackground(HDC) override {}
  void KeyDown(Word& aKey, TShiftState aShift) override;
  void MouseDown(TMouseButton aButton, TShiftState aShift, Integer aX, Integer aY) override;
  void DblClick() override;
  UINT GetDialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  void NodeChanged();
  void NodeDeleting(TTreeNode* aNode);
  void NodeExpanded(TTreeNode* aNode);
  Integer VisibleRow(const TTreeNode* aNode) const;
  Integer VisibleRows() const;
  Integer ShownNodeCount() const;
  void PaintScrollBar(HDC aDC);
  void MakeVisible(TTreeNode* aNode);
  TTreeNode* NodeOfRow(Integer aRow) const;
  Integer LevelX(Integer aLevel) const;

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FTopItem = nullptr;
  bool FShowButtons = true, FShowLines = true, FShowRoot = true, FHideSelection = true;
  Integer FIndent = 19;
  TCustomImageList* FImages = nullptr;  // not owned
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TTVChangedEvent FOnChange;
  TTVExpandedEvent FOnExpanded, FOnCollapsed;
};

}  // namespace kyt
