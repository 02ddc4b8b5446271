#pragma once
// Fixed settings of the program: none of them is the user's to change.

namespace ajustes {

// The maker's web page, opened from the about window and shown in its link's tooltip.
inline constexpr char kWebFabricante[] = "https://vandrel.example/zentipo";

} // namespace ajustes
