// Classic three-dimensional edges and frame controls drawn with the system
// colors.
#pragma once

#include "platform/gdi/dc.h"

namespace kyt {

enum : UINT {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  BDR_OUTER = 0x3,
  BDR_INNER = 0xC,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
enum : UINT {
  BF_LEFT = 0x1,
  BF_TOP = 0x2,
  BF_RIGHT = 0x4,
  BF_BOTTOM = 0x8,
  BF_TOPLEFT = BF_TOP | BF_LEFT,
  BF_TOPRIGHT = BF_TOP | BF_RIGHT,
  BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
  BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
  BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
  BF_DIAGONAL = 0x10,
  BF_MIDDLE = 0x800,
  BF_SOFT = 0x1000,
  BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000,
  BF_MONO = 0x8000,
};
// Draws the outer then the inner edge on the sides in flags; the top and
// left sides take the light color of a raised edge, right and bottom the dark
// one (the other way round when sunken). BF_MIDDLE fills the inside with the
// button face, BF_ADJUST moves rect inside the drawn edges. Diagonal edges
// are not drawn (BF_DIAGONAL answers 0).
BOOL DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags);

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
  DFCS_BUTTONCHECK = 0x0,
  DFCS_BUTTONRADIOIMAGE = 0x1,
  DFCS_BUTTONRADIOMASK = 0x2,
  DFCS_BUTTONRADIO = 0x4,
  DFCS_BUTTON3STATE = 0x8,
  DFCS_BUTTONPUSH = 0x10,
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
  DFCS_CHECKED = 0x400,
  DFCS_TRANSPARENT = 0x800,
  DFCS_HOT = 0x1000,
  DFCS_ADJUSTRECT = 0x2000,
  DFCS_FLAT = 0x4000,
  DFCS_MONO = 0x8000,
};
// Classic buttons (DFC_BUTTON): push buttons (raised, sunken when pushed or
// checked), check boxes (a sunken square with a check mark when checked, a
// gray mark for a three-state box) and radio buttons (a sunken circle with a
// dot when checked); inactive ones draw gray. Other kinds answer 0.
BOOL DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state);

}  // namespace kyt
