#include "platform/memory/expect.hpp"
