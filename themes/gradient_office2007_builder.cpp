#include "themes/gradient_office2007_builder.h"

namespace kyt {

void TKytOffice2007Builder::Build() {}

}  // namespace kyt
