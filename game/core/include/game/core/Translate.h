// The game's mark for an English text it puts on screen: tr("Inventory Full!"). The text
// is translated where it is drawn (eng::ui::Text); the mark lets the catalogue check find it.
#pragma once
#include "engine/locale/Localisation.h"

namespace Tamsel {
using eng::locale::tr;
}
