#pragma once

// The window decoder's picture settings a page changes through the session; nothing happens
// while the session renders into no decoder.
class PictureEnhancement
{
public:
    virtual ~PictureEnhancement() = default;

    virtual bool hasPictureDecoder() const = 0;
    // The window shows frames of the session's own raw stream.
    virtual bool showsRawStream() const = 0;
    virtual bool enhanceCoeffUsed() const = 0;
    virtual void setEnhanceCoeff(int coeff) = 0;
    virtual void setUseEnhanceCoeff(bool on) = 0;
    virtual void setLensCoefficient(int value) = 0;
};
