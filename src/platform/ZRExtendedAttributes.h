#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Extended attributes of files, read and written without following a final
// symbolic link. Unprivileged programs may use only the "user." namespace; the
// names this system writes are the freedesktop ones ("user.xdg.comment",
// "user.xdg.origin.url", "user.xdg.tags").
namespace ZRExtendedAttributes {
inline constexpr const char* kComment = "user.xdg.comment";
inline constexpr const char* kOriginURL = "user.xdg.origin.url";
inline constexpr const char* kTags = "user.xdg.tags";

// Writes (creates or replaces) the attribute; false when the file is missing or the
// file system refuses it.
bool setAttribute(const QString& path, const QString& name, const QByteArray& value);
// The attribute's bytes; nothing when the file or the attribute is missing.
std::optional<QByteArray> attribute(const QString& path, const QString& name);
bool removeAttribute(const QString& path, const QString& name);
} // namespace ZRExtendedAttributes
