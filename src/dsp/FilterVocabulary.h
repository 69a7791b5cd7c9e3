#pragma once

#include <array>
#include <cstddef>

// The filter vocabulary the response layer and the model share: the display frequency grid, the
// unit's codes for filter kinds, families and the "off" slope, and the frequency range. It lives
// here, in the lower of the two layers; model/DataDefine.h includes it.

// Display frequency grid: 24 points per octave around 1000 Hz (index 136), with the unit's own
// rounding; the values are the ones the unit's graphs were tuned against, so keep them verbatim.
inline constexpr std::array<double, 241> kFrequencyGrid = {
    19.7,  20.3,  20.9,  21.5,  22.1,  22.7,  23.4,  24.1,  24.8,  25.5,  26.3,  27,     // 0-11
    27.8,  28.7,  29.5,  30.4,  31.3,  32.2,  33.1,  34.1,  35.1,  36.1,  37.2,  38.3,   // 12-23
    39.4,  40.5,  41.7,  42.9,  44.2,  45.5,  46.8,  48.2,  49.6,  51.1,  52.6,  54.1,   // 24-35
    55.7,  57.3,  59,    60.7,  62.5,  64.3,  66.2,  68.2,  70.2,  72.2,  74.3,  76.5,   // 36-47
    78.7,  81.1,  83.4,  85.9,  88.4,  91,    93.6,  96.4,  99.2,  102,   105,   108,    // 48-59
    111,   115,   118,   121,   125,   129,   132,   136,   140,   144,   149,   153,    // 60-71
    158,   162,   167,   172,   179,   182,   187,   193,   198,   204,   210,   216,    // 72-83
    223,   229,   236,   243,   250,   257,   265,   273,   281,   289,   297,   306,    // 84-95
    315,   324,   334,   344,   354,   364,   375,   386,   397,   409,   420,   433,    // 96-107
    445,   459,   472,   486,   500,   515,   530,   545,   561,   578,   595,   612,    // 108-119
    630,   648,   667,   687,   707,   728,   749,   771,   794,   817,   841,   866,    // 120-131
    891,   917,   944,   972,   1000,  1030,  1060,  1090,  1123,  1155,  1190,  1224,   // 132-143
    1260,  1297,  1335,  1374,  1414,  1456,  1498,  1542,  1587,  1634,  1682,  1731,   // 144-155
    1782,  1834,  1888,  1943,  2000,  2059,  2119,  2181,  2245,  2311,  2378,  2448,   // 156-167
    2520,  2594,  2670,  2748,  2828,  2911,  2997,  3084,  3175,  3268,  3364,  3462,   // 168-179
    3564,  3668,  3776,  3886,  4000,  4117,  4238,  4362,  4490,  4621,  4757,  4896,   // 180-191
    5000,  5187,  5339,  5496,  5657,  5823,  5993,  6169,  6350,  6536,  6727,  6924,   // 192-203
    7127,  7336,  7551,  7772,  8000,  8234,  8476,  8724,  8980,  9243,  9514,  9792,   // 204-215
    10079, 10374, 10679, 10992, 11314, 11645, 11987, 12338, 12699, 13071, 13454, 13849,  // 216-227
    14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,  // 228-239
    20000,                                                                               // 240
};

inline constexpr std::size_t kGridPoints = kFrequencyGrid.size();

// Filter kinds and families as the unit codes them.
enum FilterKind : int {
    kKindPeaking = 0,
    kKindLowShelf = 1,
    kKindHighShelf = 2,
    kKindHighPass = 3,
    kKindLowPass = 4
};
enum FilterFamily : int { kFamilyLinkwitzRiley = 0, kFamilyBessel = 1, kFamilyButterworth = 2 };

// How a filter's handles are laid out on the response graph (not a wire value).
enum class FilterLayout { kCrossover, kBand };

inline constexpr int kSlopeOff = 7;  // crossover slope code meaning "no crossover"

// Frequencies: 16-bit Hz on the wire; crossovers are held in this range.
inline constexpr int kMinFrequency = 20;
inline constexpr int kMaxFrequency = 20000;
