#include "ImageEditor.h"

namespace {
ImageEditor::Maker &maker()
{
    static ImageEditor::Maker m;
    return m;
}
} // namespace

void ImageEditor::setMaker(Maker m) { maker() = std::move(m); }

std::unique_ptr<ImageEditor> ImageEditor::make()
{
    return maker() ? maker()() : nullptr;
}
