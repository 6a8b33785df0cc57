#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class JpgPlusImg;

// The image analysis editor as the pages that open it see it (the file library, the report
// strip and the report's picture boxes). The pages are handed its maker when they are made;
// without one there is no editor to open.
class ImageEditor
{
public:
    using Maker = std::function<std::unique_ptr<ImageEditor>()>;

    virtual ~ImageEditor() = default;

    virtual void SetFileModeBySuffix(const QString &path) = 0;
    virtual void SetFileMode(int mode) = 0;
    virtual void SetFileList(const std::vector<QString> &paths, unsigned index) = 0;
    virtual void SetJpgPlusImg(const JpgPlusImg *image) = 0;
    virtual JpgPlusImg *GetJpgPlusImg() const = 0;
    // Runs the editor modally; QDialog::Accepted only after a save that wrote.
    virtual int exec() = 0;

    // A new editor from `maker`, or null without one.
    static std::unique_ptr<ImageEditor> make(const Maker &maker) { return maker ? maker() : nullptr; }
};
