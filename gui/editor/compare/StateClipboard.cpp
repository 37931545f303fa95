#include "gui/editor/compare/StateClipboard.h"

// Placeholder until the A/B compare menu is built.
