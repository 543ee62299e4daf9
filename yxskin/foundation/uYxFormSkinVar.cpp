#include "yxskin/foundation/uYxFormSkinVar.h"

namespace yx {

THSBRec gHSB;

}  // namespace yx
