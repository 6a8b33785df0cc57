/*
 * Forwards its calls to a JpgPlusImg that it creates and owns, and hands the raw frame out as a
 * copy.
 */
#include "SessionImage.h"

#include "JpgPlusImg.h"

SessionImage::SessionImage()
    : m_image(new JpgPlusImg)
{
}

// Defaulted here because unique_ptr needs the complete JpgPlusImg to delete it.
SessionImage::~SessionImage() = default;

void SessionImage::SetSize(int width, int height) { m_image->SetSize(width, height); }
void SessionImage::GetSize(int *width, int *height) const { m_image->GetSize(width, height); }
void SessionImage::SetRawData(const void *data, int length) { m_image->SetRawData(data, length); }

// The bytes are copied, so the result outlasts the next SetRawData.
QByteArray SessionImage::rawData() const
{
    return QByteArray(reinterpret_cast<const char *>(m_image->GetRawData()), m_image->GetRawLength());
}

void SessionImage::SetMtData(const void *data, int length) { m_image->SetMtData(data, length); }
void SessionImage::SetImageParams(const MT_IMG_INFO &info) { m_image->SetImageParams(info); }
bool SessionImage::IsValid() const { return m_image->IsValid(); }
void SessionImage::SaveAsync(const QString &path) { m_image->SaveAsync(path); }
