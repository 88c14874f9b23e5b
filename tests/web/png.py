"""PNG files read into 8-bit RGB rows and written from them, with the standard library
alone: the exported pages (indexed colour, 1 to 8 bits a pixel) and the browser's
screenshots (RGB or RGBA, 8 bits a channel)."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by colour type


class Image:
    """width × height pixels, each row `width * 3` bytes of red, green and blue."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def rgb(self, x, y):
        return tuple(self.rows[y][3 * x:3 * x + 3])


def chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def add_bytes(a, b):
    """a + b, byte by byte, modulo 256, in a few big-integer operations."""
    n = len(a)
    high = int.from_bytes(b"\x80" * n, "big")
    low = high ^ int.from_bytes(b"\xff" * n, "big")
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    return (((x & low) + (y & low)) ^ ((x ^ y) & high)).to_bytes(n, "big")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter_row(kind, row, above, step):
    """One scanline's bytes from its filtered bytes; `step` bytes make a pixel."""
    if kind == 0:
        return bytes(row)
    if kind == 2:  # the browser's screenshots taken for speed: every row Up
        return add_bytes(row, above)
    out = bytearray(row)
    for i in range(len(out)):
        left = out[i - step] if i >= step else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + ((left + above[i]) >> 1)) & 0xFF
        elif kind == 4:
            up_left = above[i - step] if i >= step else 0
            out[i] = (out[i] + paeth(left, above[i], up_left)) & 0xFF
        else:
            raise ValueError("unknown PNG filter %d" % kind)
    return bytes(out)


def samples(row, depth, count):
    """The `count` samples of `depth` bits packed in a row."""
    if depth == 8:
        return row[:count]
    mask = (1 << depth) - 1
    values = bytearray()
    for byte in row:
        for shift in range(8 - depth, -1, -depth):
            values.append((byte >> shift) & mask)
    return values[:count]


def to_rgb(line, kind, depth, width, palette):
    if kind == 3:
        table = [palette[3 * i:3 * i + 3] for i in range(len(palette) // 3)]
        return b"".join(table[i] for i in samples(line, depth, width))
    if depth != 8:
        raise ValueError("only 8-bit channels are read outside indexed colour")
    if kind == 2:
        return bytes(line)
    if kind == 6:  # alpha dropped: the screenshots are opaque
        whole = bytearray(line)
        del whole[3::4]
        return bytes(whole)
    grey = line[0::2] if kind == 4 else line
    return b"".join(bytes((g, g, g)) for g in grey)


def decode_png(data):
    header, palette, compressed = None, b"", []
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed.append(body)
    if header is None:
        raise ValueError("a PNG file without its header")
    width, height, depth, colour, _, _, interlace = header
    if interlace:
        raise ValueError("interlaced PNG files are not read here")
    bits = depth * CHANNELS[colour]
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(b"".join(compressed))
    rows, above = [], bytes(stride)
    for y in range(height):
        at = y * (stride + 1)
        line = unfilter_row(raw[at], raw[at + 1:at + 1 + stride], above, step)
        rows.append(to_rgb(line, colour, depth, width, palette))
        above = line
    return Image(width, height, rows)


def read_png(path):
    with open(path, "rb") as f:
        return decode_png(f.read())


def encode_png(image):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in image.rows)
    return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")


def write_png(path, image):
    with open(path, "wb") as f:
        f.write(encode_png(image))
