#pragma once
// What the decoder object asks of its window controller.
class DecoderContainer
{
public:
    virtual ~DecoderContainer() = default;
    // The window's session runs and its measurement objects changed.
    virtual bool isMtObjectsChanged() const = 0;
};
