// keltro-classic-a35: the platform glue of the target runs this edition's table.
#include "editions/editions.hpp"
#include "editions/start.hpp"

int main() { return startEdition(editions::keltroClassicA35); }
