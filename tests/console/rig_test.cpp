#include "platform/memory/rig.hpp"

#include "console/cp437.hpp"
#include "platform/memory/expect.hpp"

namespace {

TEST(Rig, SmokeMenuLikeScreen) {
    mem::MemoryRig rig;
    rig.keys("x").key(con::keyEsc);
    const int code = rig.run([](con::Console& c) -> uint8_t {
        c.clearScreen(14, 1);
        c.drawBox(2, 15, 6, 5, 20, 3, 2);
        c.locate(5, 4);
        c.sayLine(u8"<BRIGHT RED>Hi ■"_cp);
        while (c.readKey() != con::keyEsc) {
            c.locate(1, 25);
            c.say("again");
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_SCREEN(rig.lastScreen(), R"(

  ╔══════════════════╗
  ║                  ║
  ║ Hi ■             ║
  ║                  ║
  ╚══════════════════╝


















again)");
}

}  // namespace
