/*
 * Defines the destructor here, out of line, with nothing beyond member cleanup.
 */
#include <Tessaro/mesh/PbDefinedValue.h>

PbDefinedValue::~PbDefinedValue() = default;
