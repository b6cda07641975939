#!/usr/bin/env python3
"""Writes pictures whose metadata is built to cost a reader time or memory, into OUT_DIR.

Every picture is valid (8 x 8, the JPEGs 320 x 200); only its metadata is hostile: XMP
packets with a great many properties, namespaces, nesting levels or one huge value, or a
great many packets, in PNG (plain, compressed and as hex text), TIFF, PSD and JPEG; colour
profiles whose processing elements repeat one large CLUT or one matrix thousands of times,
whose LUT is 10 MB, whose description claims 40 million records, or whose PNG chunk inflates
to 64 MB; EXIF whose directories loop or claim vast counts; IPTC spread over hundreds of
segments; and packets just within the bounds, or that the XMP toolkit writes back
unreadable. With --small every count is cut down (a few KB a file): the seeds of the metadata
fuzz target. The JPEGs are built on tests/data/cli/garden-320x200.jpg.
Usage: scripts/make_hostile_metadata.py [--small] OUT_DIR [NAME...] (NAME: only those files)
"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH = HEIGHT = 8
PIXELS = bytes((x * 29 + y * 7 + c * 71) % 256 for y in range(HEIGHT) for x in range(WIDTH) for c in range(3))
XMP_SIGNATURE = b"http://ns.adobe.com/xap/1.0/\0"


# ---- XMP packets -----------------------------------------------------------------------------

def xmp_packet(declarations, attributes, body):
    return ('<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>'
            '<x:xmpmeta xmlns:x="adobe:ns:meta/">'
            '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
            '<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"'
            f' xmlns:ov="http://orvantix.test/ns/1.0/"{declarations}{attributes}>'
            '<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Hostile</rdf:li></rdf:Alt></dc:title>'
            f'{body}</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>').encode()


def many_properties(count):
    return xmp_packet("", "", "".join(f"<ov:p{i}>v{i}</ov:p{i}>" for i in range(count)))


def properties_in_namespaces(namespaces, properties):
    """`properties` simple properties in each of `namespaces` namespaces."""
    declarations = "".join(f' xmlns:s{k}="http://orvantix.test/s{k}/"' for k in range(namespaces))
    return xmp_packet(declarations, "", "".join(f"<s{k}:p{i}>v</s{k}:p{i}>"
                                                for k in range(namespaces) for i in range(properties)))


def many_namespaces(count):
    """Each property declares its own namespace, as XML allows."""
    return xmp_packet("", "", "".join(f'<n{i}:p xmlns:n{i}="http://orvantix.test/n{i}/">v</n{i}:p>'
                                      for i in range(count)))


def ampersand_namespace():
    """A namespace whose name holds an escaped ampersand and quote: read fine, but the XMP
    toolkit writes the name back unescaped, which no XML parser accepts."""
    return xmp_packet(' xmlns:q="http://orvantix.test/ns?a=1&amp;b=&quot;2&quot;"', ' q:p="v"', "")


def deep_nesting(depth):
    return xmp_packet("", "", '<ov:s rdf:parseType="Resource">' * depth + "<ov:leaf>v</ov:leaf>" +
                      "</ov:s>" * depth)


def huge_value(size):
    return xmp_packet("", "", "<ov:big>" + "A" * size + "</ov:big>")


# ---- containers ------------------------------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(*chunks):
    rows = b"".join(b"\0" + PIXELS[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)) +
            b"".join(chunks) + png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def png_xmp(packet, compressed=False):
    text = zlib.compress(packet) if compressed else packet
    return png(png_chunk(b"iTXt", b"XML:com.adobe.xmp\0" + bytes([int(compressed), 0]) + b"\0\0" + text))


def png_raw_profile_xmp(packet):
    """XMP as ImageMagick writes it into a PNG: hex text in a compressed "Raw profile type xmp"."""
    digits = packet.hex()
    text = f"\nxmp\n{len(packet):8d}\n" + "\n".join(digits[i:i + 72] for i in range(0, len(digits), 72)) + "\n"
    return png(png_chunk(b"zTXt", b"Raw profile type xmp\0\0" + zlib.compress(text.encode())))


def png_inflating_profile(size):
    """A profile chunk of a few KB that inflates to `size` bytes."""
    return png(png_chunk(b"iCCP", b"bomb\0\0" + zlib.compress(bytes(size), 9)))


def tiff(extra_entries=(), next_ifd=0, loop=False):
    """A little-endian RGB TIFF with one strip, IFD0 first; extra_entries are (tag, type, count,
    data) whose data is placed after the strip. loop makes IFD0's next pointer point at itself."""
    strip = PIXELS
    entries = [(256, 3, 1, WIDTH), (257, 3, 1, HEIGHT), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, 3), (278, 3, 1, HEIGHT), (279, 4, 1, len(strip))]
    entries += [(tag, kind, count, data) for tag, kind, count, data in extra_entries]
    entries.sort(key=lambda entry: entry[0])
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    data_offset = ifd_offset + ifd_size
    bits = struct.pack("<HHH", 8, 8, 8)
    blobs = bytearray(bits)
    strip_offset = data_offset + len(blobs)
    blobs += strip
    table = bytearray(struct.pack("<H", len(entries)))
    for tag, kind, count, data in entries:
        if tag == 258:
            value = struct.pack("<I", data_offset)
        elif tag == 273:
            value = struct.pack("<I", strip_offset)
        elif isinstance(data, bytes):
            if len(data) <= 4:
                value = data.ljust(4, b"\0")
            else:
                if len(blobs) % 2:
                    blobs += b"\0"
                value = struct.pack("<I", data_offset + len(blobs))
                blobs += data
        else:
            value = struct.pack("<HH", data, 0) if kind == 3 else struct.pack("<I", data)
        table += struct.pack("<HHI", tag, kind, count) + value
    table += struct.pack("<I", ifd_offset if loop else next_ifd)
    return b"II*\0" + struct.pack("<I", ifd_offset) + bytes(table) + bytes(blobs)


def tiff_xmp(packet):
    return tiff([(700, 1, len(packet), packet)])


def psd(resources):
    """An RGB PSD with raw planar pixels and the given (id, data) image resources."""
    blocks = b""
    for resource_id, data in resources:
        blocks += b"8BIM" + struct.pack(">H", resource_id) + b"\0\0" + struct.pack(">I", len(data)) + data
        if len(data) % 2:
            blocks += b"\0"
    planes = b"".join(PIXELS[c::3] for c in range(3))
    return (b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, HEIGHT, WIDTH, 8, 3) + struct.pack(">I", 0) +
            struct.pack(">I", len(blocks)) + blocks + struct.pack(">I", 0) + struct.pack(">H", 0) + planes)


def base_jpeg():
    with open(os.path.join(ROOT, "tests/data/cli/garden-320x200.jpg"), "rb") as source:
        return source.read()


def jpeg_with_segments(segments):
    """The base JPEG with (marker, payload) segments right after its start marker."""
    jpeg = base_jpeg()
    inserted = b"".join(b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload
                        for marker, payload in segments)
    return jpeg[:2] + inserted + jpeg[2:]


def jpeg_icc(profile):
    chunk = 65519 - 14
    parts = [profile[i:i + chunk] for i in range(0, len(profile), chunk)]
    return jpeg_with_segments([(0xE2, b"ICC_PROFILE\0" + bytes([n + 1, len(parts)]) + part)
                               for n, part in enumerate(parts)])


# ---- colour profiles -------------------------------------------------------------------------

def s15(value):
    return struct.pack(">i", round(value * 65536))


def description(text):
    encoded = text.encode("utf-16-be")
    return b"mluc\0\0\0\0" + struct.pack(">II", 1, 12) + b"enUS" + struct.pack(">II", len(encoded), 28) + encoded


def description_claiming(records):
    """A description tag of one record that claims `records` of them: LittleCMS allocates and
    clears them all before it finds them missing."""
    encoded = "Orvantix".encode("utf-16-be")
    return b"mluc\0\0\0\0" + struct.pack(">II", records, 12) + b"enUS" + struct.pack(">II", len(encoded), 28) + encoded


def icc(tags, pcs=b"XYZ "):
    """A v4.3 RGB display profile from (signature, data) tags; tags with the same data object
    share their bytes."""
    table_size = 4 + 12 * len(tags)
    offset = 128 + table_size
    placed = {}
    body = b""
    entries = b""
    for signature, data in tags:
        if id(data) not in placed:
            placed[id(data)] = offset + len(body)
            body += data + b"\0" * (-len(data) % 4)
        entries += signature + struct.pack(">II", placed[id(data)], len(data))
    size = 128 + table_size + len(body)
    header = (struct.pack(">I", size) + b"lcms" + bytes([4, 0x30, 0, 0]) + b"mntr" + b"RGB " + pcs +
              bytes(12) + b"acsp" + b"APPL" + bytes(4) + b"none" + b"none" + bytes(8) +
              struct.pack(">I", 0) + s15(0.9642) + s15(1.0) + s15(0.8249) + b"lcms" + bytes(44))
    assert len(header) == 128
    return header + struct.pack(">I", len(tags)) + entries + body


WHITE = b"XYZ \0\0\0\0" + s15(0.9642) + s15(1.0) + s15(0.8249)


def mpet(elements):
    """A multiProcessElements tag of 3 to 3 channels whose position table lists `elements`,
    (offset within the element blob, size) pairs, over one shared blob."""
    count = len(elements[0])
    blob = elements[1]
    start = 16 + 8 * count
    table = b"".join(struct.pack(">II", start + offset, size) for offset, size in elements[0])
    return b"mpet\0\0\0\0" + struct.pack(">HHI", 3, 3, count) + table + blob


def repeated_clut(count, grid):
    clut = b"clut\0\0\0\0" + struct.pack(">HH", 3, 3) + bytes([grid] * 3) + bytes(13) + bytes(grid ** 3 * 3 * 4)
    return mpet(([(0, len(clut))] * count, clut))


def shared_matrices(count):
    identity = [1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]
    matrix = b"matf\0\0\0\0" + struct.pack(">HH", 3, 3) + b"".join(struct.pack(">f", v) for v in identity)
    return mpet(([(0, len(matrix))] * count, matrix))


def lut16(grid):
    matrix = b"".join(s15(v) for v in (1, 0, 0, 0, 1, 0, 0, 0, 1))
    tables = struct.pack(">HH", 0, 65535) * 3
    return (b"mft2\0\0\0\0" + bytes([3, 3, grid, 0]) + matrix + struct.pack(">HH", 2, 2) + tables +
            bytes(grid ** 3 * 3 * 2) + tables)


def profile_with(signature, lut, pcs=b"XYZ "):
    return icc([(b"desc", description("Orvantix hostile profile")), (b"wtpt", WHITE), (signature, lut)], pcs)


# ---- EXIF and IPTC ---------------------------------------------------------------------------

def exif_loop():
    """APP1 EXIF whose IFD0 points at itself as the next directory, and whose Exif IFD points
    back to IFD0."""
    ifd = struct.pack("<H", 2) + struct.pack("<HHII", 0x010F, 2, 4, 0x0074654E) + \
        struct.pack("<HHII", 0x8769, 4, 1, 8) + struct.pack("<I", 8)
    return b"Exif\0\0II*\0" + struct.pack("<I", 8) + ifd


def exif_vast_counts():
    """APP1 EXIF whose entries claim four thousand million values each."""
    entries = [struct.pack("<HHII", 0x010F + i, 2, 0xFFFFFFF0, 26) for i in range(8)]
    return b"Exif\0\0II*\0" + struct.pack("<I", 8) + struct.pack("<H", 8) + b"".join(entries) + bytes(4)


def iptc_datasets(count):
    record = b"".join(b"\x1c\x02\x19" + struct.pack(">H", 8) + b"keyword%d" % (i % 10) for i in range(count))
    return record


def photoshop_segments(iptc):
    """APP13 segments carrying `iptc` as one Photoshop IPTC resource, split over segments of
    at most 64 KB each as a long resource block is."""
    block = b"8BIM\x04\x04\0\0" + struct.pack(">I", len(iptc)) + iptc + (b"\0" if len(iptc) % 2 else b"")
    chunk = 65533 - 14
    return [(0xED, b"Photoshop 3.0\0" + block[i:i + chunk]) for i in range(0, len(block), chunk)]


def cases(small):
    n = (lambda full, seed: seed) if small else (lambda full, seed: full)
    return {
        "xmp-properties.png": lambda: png_xmp(many_properties(n(60000, 200))),
        "xmp-properties-within-bounds.png": lambda: png_xmp(properties_in_namespaces(n(9, 2), n(1000, 50))),
        "xmp-properties-compressed.png": lambda: png_xmp(many_properties(n(200000, 300)), compressed=True),
        "xmp-properties-200k.png": lambda: png_xmp(many_properties(n(200000, 300))),
        "xmp-raw-profile.png": lambda: png_raw_profile_xmp(many_properties(n(60000, 200))),
        "xmp-many-packets.png": lambda: png(*[png_chunk(b"iTXt", b"XML:com.adobe.xmp\0\0\0\0\0" +
                                                        b'<x:xmpmeta xmlns:x="adobe:ns:meta/"/>')] * n(50000, 50)),
        "icc-inflating.png": lambda: png_inflating_profile(n(64 << 20, 4096)),
        "xmp-namespaces.png": lambda: png_xmp(many_namespaces(n(50000, 100))),
        "xmp-nesting.png": lambda: png_xmp(deep_nesting(n(20000, 50))),
        "xmp-huge-value.png": lambda: png_xmp(huge_value(n(30 << 20, 2000))),
        "xmp-properties.tif": lambda: tiff_xmp(many_properties(n(50000, 200))),
        "xmp-properties.psd": lambda: psd([(0x0424, many_properties(n(50000, 200)))]),
        "xmp-namespaces.jpg": lambda: jpeg_with_segments([(0xE1, XMP_SIGNATURE + many_namespaces(n(1000, 100)))]),
        "xmp-namespaces-within-bounds.jpg": lambda: jpeg_with_segments([(0xE1, XMP_SIGNATURE +
                                                                          many_namespaces(n(190, 20)))]),
        "xmp-ampersand-namespace.jpg": lambda: jpeg_with_segments([(0xE1, XMP_SIGNATURE + ampersand_namespace())]),
        "icc-repeated-clut.jpg": lambda: jpeg_icc(profile_with(b"D2B0", repeated_clut(n(4000, 8), n(36, 5)))),
        "icc-shared-matrices.jpg": lambda: jpeg_icc(profile_with(b"D2B0", shared_matrices(n(50000, 100)))),
        "icc-large-lut.jpg": lambda: jpeg_icc(profile_with(b"A2B0", lut16(n(120, 9)), b"Lab ")),
        "icc-description-claims.jpg": lambda: jpeg_icc(icc([(b"desc", description_claiming(n(40000000, 100000))),
                                                             (b"wtpt", WHITE), (b"A2B0", lut16(9))], b"Lab ")),
        "exif-loop.jpg": lambda: jpeg_with_segments([(0xE1, exif_loop())]),
        "exif-vast-counts.jpg": lambda: jpeg_with_segments([(0xE1, exif_vast_counts())]),
        "exif-loop.tif": lambda: tiff(loop=True),
        "iptc-many-segments.jpg": lambda: jpeg_with_segments(photoshop_segments(iptc_datasets(n(400000, 100)))),
    }


def main():
    arguments = sys.argv[1:]
    small = "--small" in arguments
    names = [a for a in arguments if a != "--small"]
    if not names:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, wanted = names[0], set(names[1:])
    os.makedirs(folder, exist_ok=True)
    for name, make in cases(small).items():
        if wanted and name not in wanted:
            continue
        with open(os.path.join(folder, name), "wb") as out:
            out.write(make())


if __name__ == "__main__":
    main()
