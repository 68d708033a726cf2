/*
 * Copies, merges, intersects and compares text formats by walking one table of member pointers, so
 * that these operations all cover the same fields. TextLayout clones a format before merging a
 * change into it, because several runs of text can share one object. The same table, paired by
 * position with a list of names, registers the fields with the runtime.
 */
#include "kit/text/TextFormat.h"
#include "runtime/ClassBuilder.h"

namespace {
using Member = Dynamic TextFormat::*;
// A field left out here would be skipped by clone, the merges and the comparison. The order must
// match names in the registration below.
const Member kFields[] = {&TextFormat::font,        &TextFormat::size,        &TextFormat::color,
                          &TextFormat::bold,        &TextFormat::italic,      &TextFormat::underline,
                          &TextFormat::url,         &TextFormat::target,      &TextFormat::align,
                          &TextFormat::leftMargin,  &TextFormat::rightMargin, &TextFormat::indent,
                          &TextFormat::leading,     &TextFormat::blockIndent, &TextFormat::bullet,
                          &TextFormat::kerning,     &TextFormat::letterSpacing, &TextFormat::tabStops};
}  // namespace

// Covers the fields up to leading; blockIndent and those after it start as default values and are
// set by assignment.
TextFormat::TextFormat(Dynamic font_, Dynamic size_, Dynamic color_, Dynamic bold_, Dynamic italic_,
                       Dynamic underline_, Dynamic url_, Dynamic target_, Dynamic align_, Dynamic leftMargin_,
                       Dynamic rightMargin_, Dynamic indent_, Dynamic leading_)
    : font(std::move(font_)), size(std::move(size_)), color(std::move(color_)), bold(std::move(bold_)),
      italic(std::move(italic_)), underline(std::move(underline_)), url(std::move(url_)), target(std::move(target_)),
      align(std::move(align_)), leftMargin(std::move(leftMargin_)), rightMargin(std::move(rightMargin_)),
      indent(std::move(indent_)), leading(std::move(leading_)) {}

Ref<TextFormat> TextFormat::clone() const {
    Ref<TextFormat> f = make<TextFormat>();
    for (Member m : kFields) (*f).*m = this->*m;
    return f;
}

void TextFormat::mergeFrom(const TextFormat& other) {
    for (Member m : kFields)
        if (!(other.*m).isNull()) this->*m = other.*m;
}

// A field that is already null stays null whatever other holds, so intersecting run after run can
// only lose fields.
void TextFormat::intersectWith(const TextFormat& other) {
    for (Member m : kFields)
        if (!Dynamic::looseEquals(this->*m, other.*m)) this->*m = Dynamic();
}

bool TextFormat::sameAs(const TextFormat& other) const {
    for (Member m : kFields) {
        const Dynamic &a = this->*m, &b = other.*m;
        if (a.isNull() != b.isNull() || !Dynamic::looseEquals(a, b)) return false;
    }
    return true;
}

RT_REGISTER_CLASS(TextFormat, "kit.text.TextFormat", Object) {
    b.ctor<Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic, Dynamic,
           Dynamic>({Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic(),
                     Dynamic(), Dynamic(), Dynamic(), Dynamic()});
    const char* names[] = {"font", "size", "color", "bold", "italic", "underline", "url", "target", "align",
                           "leftMargin", "rightMargin", "indent", "leading", "blockIndent", "bullet", "kerning",
                           "letterSpacing", "tabStops"};
    // Pairs by index: names[13], "blockIndent", goes with kFields[13]. Both lists must grow
    // together.
    for (size_t i = 0; i < std::size(kFields); ++i) b.field(names[i], kFields[i]);
    RT_METHOD(clone);
}
