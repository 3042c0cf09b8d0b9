// The number of copies a print may have: the range of the copies stepper, which copies read from a
// file keep to as well.
#pragma once

inline constexpr int kCopiesMinimum = 1;
inline constexpr int kCopiesMaximum = 99;
