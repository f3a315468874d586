// The SSE2 paths, on where the compiler offers SSE2. PK_SKALAR builds the
// scalar twin of each instead, so that CI runs those too (preset "skalar").
#pragma once

#if defined(__SSE2__) && !defined(PK_SKALAR)
#define PK_SSE2 1
#include <emmintrin.h>
#endif
