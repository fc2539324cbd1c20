/*
 * Builds the text form of an index path: section 0, row 3 gives [0, 3].
 */
#include "platform/uikit/lists/NSIndexPath.h"

std::string NSIndexPath::description() const { return "[" + std::to_string(m_section) + ", " + std::to_string(m_row) + "]"; }
