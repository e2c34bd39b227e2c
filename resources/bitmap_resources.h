// The editor's bitmaps, looked up by resource id (128..146) through the
// toolkit's bitmap lookup, which this library supplies. The Windows DLLs
// find them among their own resources, the Linux plug-in in pixel data
// compiled into it.
#pragma once

#include "resources/film_strips.h"
#include "toolkit/bitmap_source.h"
