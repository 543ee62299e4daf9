#pragma once
// Makes every component class of the library known to the form-file reader
// (so that a form file naming TYxSkinButton, TYxSkinPanel, TYxSkinSvgImage...
// can be read), with the persistent classes they stream. Call it once before
// reading form files that hold skinned components; calling it again does
// nothing new.
namespace yx {

void RegisterYxSkinClasses();

}  // namespace yx
