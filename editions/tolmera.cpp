// tolmera: two drives, FORMAT of DOS 5. Its menu and jobs are in tolmera.hpp, which keltro
// shares.
#include "editions/editions.hpp"
#include "editions/tolmera.hpp"

namespace editions {

using namespace tolmeraParts;

constexpr Edition tolmera = {
    .name = u8"tolmera"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" TOLMERA  Ver. 1.0"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = retryThruG,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = nullptr,
};

}  // namespace editions
