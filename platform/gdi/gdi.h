// The whole graphics interface in one include.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/drawtext.h"
#include "platform/gdi/edges.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/png.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
