#include "gui/editor/presets/PresetMenuModel.h"

// Placeholder until the preset browser is built.
