#!/usr/bin/python3
"""The benchmark listing drawn by a Python PDF library, for comparison.

usage: listing.py reportlab|cairo ROWS OUTPUT.pdf

The same listing as bench_report: 40 boxes per product, a product header, one
line per box (number, date, kilos), a product total, and a page header with
the title and "Página N de M", A4 with 10 mm margins, real text.
"""
import datetime
import sys

MM = 72 / 25.4
PAGE_W, PAGE_H = 210 * MM, 297 * MM
TOP, BOTTOM = 10, 287            # mm
HEADER, GROUP, ROW, FOOT = 10, 5, 4, 5


def rows(n):
    for i in range(n):
        yield ("PRODUTO %d" % (i // 40), 100000 + i,
               datetime.date(1899, 12, 30) + datetime.timedelta(days=46000 + i % 90), 10 + (i % 997) * 0.013)


def number(v, decimals):
    text = f"{v:,.{decimals}f}"
    return text.replace(",", "X").replace(".", ",").replace("X", ".")


def layout(n):
    """Yields pages: lists of (x mm, y mm, size, bold, text, right-aligned width or 0)."""
    page, y, product, total = [], TOP + HEADER, None, 0.0

    def new_page():
        nonlocal page, y
        if page:
            yield page
        page, y = [], TOP + HEADER

    def fits(h):
        return y + h <= BOTTOM

    items = []
    for prod, box, date, kg in rows(n):
        if prod != product:
            if product is not None:
                if not fits(FOOT):
                    yield from new_page()
                page.append((60, y, 8, False, number(total, 3), 30))
                y += FOOT
            product, total = prod, 0.0
            if not fits(GROUP + ROW):
                yield from new_page()
            page.append((0, y, 8, False, prod, 0))
            y += GROUP
        if not fits(ROW):
            yield from new_page()
        total += kg
        page.append((10, y, 8, False, number(box, 0), 20))
        page.append((35, y, 8, False, date.strftime("%d/%m/%Y"), 0))
        page.append((60, y, 8, False, number(kg, 3), 30))
        y += ROW
    if not fits(FOOT):
        yield from new_page()
    page.append((60, y, 8, False, number(total, 3), 30))
    yield page


def main():
    kind, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    count = sum(1 for _ in layout(n))
    title = "EST03 - Estoque Físico de Produto Acabado"
    if kind == "reportlab":
        from reportlab.pdfgen import canvas
        from reportlab.pdfbase import pdfmetrics
        from reportlab.pdfbase.ttfonts import TTFont
        pdfmetrics.registerFont(TTFont("Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"))
        c = canvas.Canvas(out, pagesize=(PAGE_W, PAGE_H))
        for number_, page in enumerate(layout(n), 1):
            c.setFont("Sans", 12)
            c.drawString(10 * MM, PAGE_H - 14 * MM, title)
            c.setFont("Sans", 8)
            c.drawRightString(200 * MM, PAGE_H - 14 * MM, "Página %d de %d" % (number_, count))
            for x, y, size, bold, text, right in page:
                base = PAGE_H - (y + 3) * MM
                if right:
                    c.drawRightString((10 + x + right) * MM, base, text)
                else:
                    c.drawString((10 + x) * MM, base, text)
            c.showPage()
        c.save()
    else:
        import cairo
        surface = cairo.PDFSurface(out, PAGE_W, PAGE_H)
        ctx = cairo.Context(surface)
        ctx.select_font_face("Liberation Sans")
        for number_, page in enumerate(layout(n), 1):
            ctx.set_font_size(12)
            ctx.move_to(10 * MM, 14 * MM)
            ctx.show_text(title)
            ctx.set_font_size(8)
            text = "Página %d de %d" % (number_, count)
            ctx.move_to(200 * MM - ctx.text_extents(text).x_advance, 14 * MM)
            ctx.show_text(text)
            for x, y, size, bold, text, right in page:
                left = (10 + x) * MM
                if right:
                    left = (10 + x + right) * MM - ctx.text_extents(text).x_advance
                ctx.move_to(left, (y + 3) * MM)
                ctx.show_text(text)
            ctx.show_page()
        surface.finish()
    print(count)


if __name__ == "__main__":
    main()
