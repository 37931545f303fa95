#include "gui/editor/presets/PresetCalloutContent.h"

// Placeholder until the preset browser is built.
