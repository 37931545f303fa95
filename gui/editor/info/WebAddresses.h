#pragma once

namespace tarno::gui
{
/** The maker's web pages that the info panel opens: set the real addresses here once the
    product has its site. */
inline constexpr const char* homePageUrl = "https://quelix.example/tarno";
inline constexpr const char* manualPageUrl = "https://quelix.example/tarno/manual";

} // namespace tarno::gui
