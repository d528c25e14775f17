// keltro: tolmera's menu and jobs under its own title, with a transition effect before each
// kind of job screen and at the exit.
#include "editions/editions.hpp"
#include "editions/tolmera.hpp"

namespace editions {

using namespace tolmeraParts;

namespace {

constexpr TransitionSet keltroTransitions = {
    .beforeNewDisks = con::Effect::middleOut,
    .beforeSystemDisk = con::Effect::blinds,
    .beforeReformatRun = con::Effect::centreOpen,
    .atExit = con::Effect::edgesIn,
};

}  // namespace

constexpr Edition keltro = {
    .name = u8"keltro"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" KELTRO  Ver. 2.03"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = retryThruG,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = &keltroTransitions,
};

}  // namespace editions
