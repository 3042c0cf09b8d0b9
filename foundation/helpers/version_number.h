// Version texts read as numbers, the way the driver's information dictionaries give them.
#pragma once

#include <string_view>

/// The number a version text starts with ("5.0.1" -> 5.0, "2.41" -> 2.41, " +3" -> 3), 0 when
/// it starts with none; read the same way in every locale.
double versionNumber(std::string_view text);
