/*
 * Builds, in memory, a JCat file with one item named after the metadata, holding one blob with the
 * metadata's SHA-256 as hex text, and returns the exported bytes. If export or closing the stream
 * fails, the result is empty. Every GObject created here is released whether or not the export
 * succeeds.
 */
#include <gio/gio.h>
// libjcat's headers do not declare C linkage themselves.
extern "C" {
#include <jcat.h>
}

#include "FirmwareSignature.h"

#include <QCryptographicHash>

namespace hosttest {

QByteArray firmwareSignature(const QString& metadataName, const QByteArray& metadata) {
    JcatFile* file = jcat_file_new();
    JcatItem* item = jcat_item_new(metadataName.toUtf8().constData());
    // Hex text of the digest, 64 lowercase characters.
    const QByteArray sha256 = QCryptographicHash::hash(metadata, QCryptographicHash::Sha256).toHex();
    JcatBlob* blob = jcat_blob_new_utf8(JCAT_BLOB_KIND_SHA256, sha256.constData());
    jcat_item_add_blob(item, blob);
    jcat_file_add_item(file, item);
    GOutputStream* out = g_memory_output_stream_new_resizable();
    QByteArray signature;
    if (jcat_file_export_stream(file, out, JCAT_EXPORT_FLAG_NONE, nullptr, nullptr) &&
        g_output_stream_close(out, nullptr, nullptr)) {
        auto* memory = G_MEMORY_OUTPUT_STREAM(out);
        // The bytes are copied so they outlive the stream released below.
        signature = QByteArray(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                               qsizetype(g_memory_output_stream_get_data_size(memory)));
    }
    g_object_unref(out);
    g_object_unref(blob);
    g_object_unref(item);
    g_object_unref(file);
    return signature;
}

}  // namespace hosttest
