#pragma once
// Time zones for the planner. Every planner file includes the zone library through this header:
// Debian's libdate-tz is built to read the system's zoneinfo, and its headers must be told so or
// they describe another layout of the library's types.

#ifndef USE_OS_TZDB
#define USE_OS_TZDB 1
#endif
#include <date/tz.h>
