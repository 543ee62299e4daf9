/*
 * Collects the library's class registration into one entry point. RegisterYxSkinClasses calls each
 * unit's own registration function in turn, from the interface and resource units through the
 * controls, SVG, title-bar, form and input units. It registers the panel, border panel, label,
 * callout panel and TYxBtnItemOffset classes itself.
 */
#include "yxskin/forms/uYxSkinReg.h"

#include "platform/vcl/TypInfo.h"
#include "yxskin/controls/uYxCustomButton.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinCalloutPanel.h"
#include "yxskin/controls/uYxSkinCircleShape.h"
#include "yxskin/controls/uYxSkinColorButton.h"
#include "yxskin/controls/uYxSkinCornerButton.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/controls/uYxSkinLine.h"
#include "yxskin/controls/uYxSkinMarker.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/controls/uYxSkinShape.h"
#include "yxskin/forms/uYxSkinNCButton.h"
#include "yxskin/forms/uYxFormBorder.h"
#include "yxskin/forms/uYxSkinForm.h"
#include "yxskin/foundation/uYxSkinIntf.h"
#include "yxskin/input/uYxSkinScrollBar.h"
#include "yxskin/input/uYxSkinEdit.h"
#include "yxskin/resources/uYxSkinResDM.h"
#include "yxskin/svg/uYxSkinSvgAnimate.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx {

void RegisterYxSkinClasses() {
  RegisterYxSkinIntfClasses();
  RegisterYxSkinResDMClasses();  // image lists, the SVG list and the skin module
  // These five classes are registered here directly, in a single RegisterClasses call, rather than
  // through a unit's own registration function.
  RegisterClasses({TYxSkinPanel::StaticClass(), TYxSkinBorderPanel::StaticClass(), TYxSkinLabel::StaticClass(),
                   TYxSkinCalloutPanel::StaticClass(), TYxBtnItemOffset::StaticClass()});
  RegisterYxSkinButtonClasses();
  RegisterYxSkinColorButtonClasses();
  RegisterYxSkinCornerButtonClasses();
  RegisterYxSkinLineClasses();
  RegisterYxSkinShapeClasses();
  RegisterYxSkinCircleShapeClasses();
  RegisterYxSkinMarkerClasses();
  RegisterYxSkinSvgImageClasses();
  RegisterYxSkinSvgAnimateClasses();
  RegisterYxSkinNCButtonClasses();
  RegisterYxFormBorderClasses();
  RegisterYxSkinFormClasses();
  RegisterYxSkinScrollBarClasses();
  RegisterYxSkinEditClasses();
}

}  // namespace yx
