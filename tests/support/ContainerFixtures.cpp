/*
 * Builds a pax tar archive with a single three-byte entry in memory through libarchive and returns
 * its bytes.
 */
#include "ContainerFixtures.h"

#include <archive.h>
#include <archive_entry.h>

QByteArray ContainerWithEntryNamed(const QByteArray& name)
{
    QByteArray out(64 * 1024, '\0');
    size_t used = 0;
    struct archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), static_cast<size_t>(out.size()), &used);
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.constData());
    archive_entry_set_filetype(e, AE_IFREG);
    // Goes into the header, so it must be set before the header is written and match the data that
    // follows.
    archive_entry_set_size(e, 3);
    archive_write_header(a, e);
    archive_write_data(a, "bad", 3);
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    // The count is final only after the close, which adds the archive's end; the unused rest of
    // the buffer is cut off here.
    out.truncate(static_cast<qsizetype>(used));
    return out;
}
