#pragma once

namespace karvel {

// The password of the skin and sound packages: the default of the game's setting and of
// karvel-pack's --password. Both package kinds use the same one.
inline constexpr char kDefaultPackagePassword[] = "plumbotarvine";

}  // namespace karvel
