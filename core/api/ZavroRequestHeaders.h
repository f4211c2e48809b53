#pragma once

#include <string>
#include <vector>

// The two headers every request carries, built once when the HTTP client is made.

// Up to six languages, each "%@;q=%0.1g" with the weights 1, 0.9 ... 0.5, joined by ", ".
std::string zavroAcceptLanguageHeader(const std::vector<std::string>& languages);

// "%@/%@ (%@; iOS %@; Scale/%0.2f)" from the bundle and the device, reduced to ASCII by
// transliteration when it holds other characters.
std::string zavroUserAgentHeader();

// "Any-Latin; Latin-ASCII; [:^ASCII:] Remove" applied to a UTF-8 text.
std::string zavroTransliterateToAscii(const std::string& text);
