#pragma once

#include "core/api/ZavroNumber.h"

#include <string>

// A number as the screens' "%@" writes it: an integer without a fraction, any other value in
// its shortest form.
std::string zavroNumberText(const ZavroNumber& number);
