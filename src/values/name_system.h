// Which names the player learns the notes by: the English letters, the German
// names (H for B, B for B flat, Fis, Es) or fixed Do (Do Re Mi Fa Sol La Si).
#pragma once

namespace vmf {

enum class NameSystem { letters, german, solfege };

}  // namespace vmf
