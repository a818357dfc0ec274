/*
 * Runs a box's text through the plain or linked data-type conversion, using the box's data type
 * and the program context, and applies any border style the conversion returns to the box.
 */
#include "filling/BoxConversion.h"

#include "filling/DataTypeConversion.h"
#include "filling/ProgramContext.h"
#include "store/BoxAccessors.h"
#include "store/TextBox.h"

namespace bw {

QString ConvertByDataType(TextBox* box, const QString& text) {
    // With no box there is no data type, so the text comes back unchanged.
    if (!box) return text;
    const ConversionResult r = ConvertValue(BoxDataType(box), text, TheProgramContext());
    if (r.borderStyle) box->SetBorderStyle(*r.borderStyle);
    return r.text;
}

QString ConvertLinkedByDataType(TextBox* box, const QString& text) {
    if (!box) return text;
    const ConversionResult r = ConvertLinkedValue(BoxDataType(box), text, TheProgramContext());
    if (r.borderStyle) box->SetBorderStyle(*r.borderStyle);
    return r.text;
}

}  // namespace bw
