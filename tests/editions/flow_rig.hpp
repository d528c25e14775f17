// The one-drive and classic editions run whole on the memory platform, on the rig and with the
// colour legend every screen test uses.
#pragma once
#include "editions/editions.hpp"
#include "tests/support/screen_rig.hpp"

namespace flows {

using EditionRig = screentest::ScreenRig;
using screentest::blankIn;
using screentest::colourMap;
using screentest::comspec;
using screentest::legend;
using screentest::recoloured;
using screentest::sameCells;
using screentest::withRow;

}  // namespace flows
