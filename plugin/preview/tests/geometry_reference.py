#!/usr/bin/python3
"""The preview's geometry against a reference worked out here, step by step, in exact fractions:
the margins and print position, the sheet, page, caption area and image of the layout and roll
previews (also fitted to the roll), the image preview, the offsets, the magnification of a
resized image, the crop rectangle and the caption overlay's place. The probe answers the same
cases through the preview's own code.

The reference holds sizes at the same minimums as the preview: a frame, a fit area and an image
at least one unit, a positive margin at least one point, no roll length bounds when the printer's
tables give none, and the zero rectangle for the model whenever no crop selection applies.

Usage: geometry_reference.py PROBE
"""
import math
import subprocess
import sys
import unittest
from fractions import Fraction as F

PROBE = None
TOLERANCE = F(1, 10**6)
MANUAL_FEEDS = (128, 8192)
A4 = dict(paperW=2100, paperH=2970)
FALLBACK_MARGINS = (30, 30, 30, 30)  # top, left, bottom, right
MANUAL_MARGINS = (30, 30, 230, 30)
BORDERLESS = (-30, -30, -30, -30)


def trunc(x):
    return F(math.trunc(x))


def at_least_one(x):
    return F(1) if x < 1 else F(x)


def rect(x, y, w, h):
    return (F(x), F(y), F(w), F(h))


ZERO = rect(0, 0, 0, 0)


def inner(r, l, t, rt, b):
    return rect(r[0] + l, r[1] + b, r[2] - (l + rt), r[3] - (t + b))


def intersect(a, b):
    if a[2] <= 0 or a[3] <= 0 or b[2] <= 0 or b[3] <= 0:
        return ZERO
    left, bottom = max(a[0], b[0]), max(a[1], b[1])
    right, top = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    if right <= left or top <= bottom:
        return ZERO
    return rect(left, bottom, right - left, top - bottom)


class Case:
    """One preview: the settings copied from the model, the image, the frame and what the
    printer's tables answer."""

    def __init__(self, **c):
        self.c = c
        g = lambda k, d=0: F(c.get(k, d))
        self.frame = tuple(F(v) for v in c.get("frame", (0, 0, 500, 400)))
        self.visible = tuple(F(v) for v in c.get("visible", self.frame))
        self.select = c.get("select", 0)
        self.caption = c.get("caption", 0)
        self.res = g("res", 300)
        self.no_frame = c.get("noFrame", 0)
        self.expansion = c.get("expansion", 0)
        self.fit = c.get("fit", 0)
        self.mag = g("mag", 100)
        self.dir = c.get("dir", 0)
        self.layout = c.get("layout", 0)
        self.roll_layout = c.get("rollLayout", 0)
        self.code = c.get("previousCode", 0)
        self.top_mm = g("top")
        self.left_mm = g("left")
        self.source = c.get("source", 2)
        self.paper_w_mm = g("paperW", 2100)
        self.paper_h_mm = g("paperH", 2970)
        self.roll = g("roll", 6100)
        self.img_w = c.get("imgW", 3000)
        self.img_h = c.get("imgH", 2000)
        self.pv_w = c.get("pvW", self.img_w)
        self.pv_h = c.get("pvH", self.img_h)
        self.base_w = c.get("baseW", self.img_w)
        self.base_h = c.get("baseH", self.img_h)
        self.hres = g("hres", 300)
        self.vres = g("vres", 300)
        self.clop = c.get("clop", 0)
        self.range = c.get("range", 0)
        self.base = tuple(F(v) for v in c.get("base", (0, 0, 0, 0)))
        self.info = c.get("info", 2)
        self.pm = tuple(F(v) for v in c.get("pm", FALLBACK_MARGINS))
        self.bm = tuple(F(v) for v in c.get("bm", BORDERLESS))
        self.limits = c.get("limits", 1)
        self.max_len = F(c.get("maxLen", 1800000))
        self.min_len = F(c.get("minLen", 20320))
        self.out = {}

    def line(self, command="refresh", **extra):
        c = dict(frame=self.frame, visible=self.visible, select=self.select, caption=self.caption,
                 res=self.res, noFrame=self.no_frame, expansion=self.expansion, fit=self.fit,
                 mag=self.mag, dir=self.dir, layout=self.layout, rollLayout=self.roll_layout,
                 previousCode=self.code, top=self.top_mm, left=self.left_mm, source=self.source,
                 paperW=self.paper_w_mm, paperH=self.paper_h_mm, roll=self.roll, imgW=self.img_w,
                 imgH=self.img_h, pvW=self.pv_w, pvH=self.pv_h, baseW=self.base_w,
                 baseH=self.base_h, hres=self.hres, vres=self.vres, clop=self.clop,
                 range=self.range, base=self.base, info=self.info, pm=self.pm, bm=self.bm,
                 limits=self.limits, maxLen=self.max_len, minLen=self.min_len)
        c.update(extra)

        def text(v):
            if isinstance(v, tuple):
                return ",".join(text(x) for x in v)
            return repr(float(v))

        return command + " " + " ".join(f"{k}={text(v)}" for k, v in c.items())

    # -- margins and position ------------------------------------------------------------------
    def margins_and_position(self):
        layout_code = {0: 1, 1: 2, 2: 3}
        code = self.code
        if self.expansion == 1:
            if self.fit == 0:
                code = 2
            elif self.fit == 1:
                code = 4
            elif self.fit == 2:
                code = layout_code.get(self.layout, code)
        else:
            code = layout_code.get(self.layout, code)
        if self.no_frame == 1:
            code = 4
        self.code = code

        def held(mm):
            return F(99990) if mm > 9999 else F(-99990) if mm < -9999 else 10 * mm

        self.top_pos, self.left_pos = held(self.top_mm), held(self.left_mm)
        top, left, bottom, right = self.pm
        if code == 1:
            self.top_pos = top + (100 if self.caption == 1 and self.info == 1 else 0)
            self.left_pos = left
        px = lambda v: v * self.res / 254
        self.T, self.L, self.B, self.R = (px(v) for v in self.pm)
        self.bT, self.bL, self.bB, self.bR = (px(v) for v in self.bm)
        self.paper_h = trunc(self.paper_h_mm * self.res / 254)
        self.paper_w = trunc(self.paper_w_mm * self.res / 254)
        self.off_x = self.left_pos * self.res / 254
        self.off_y = self.top_pos * self.res / 254

    def fx(self):
        return self.res / self.hres if self.hres > 0 else F(1)

    def fy(self):
        return self.res / self.vres if self.vres > 0 else F(1)

    def roll_px(self, dpi):
        return self.roll * dpi / 254

    # -- image size at a scale -----------------------------------------------------------------
    def image_size(self, kind, s, pw, ph, unchanged=(F(0), F(0))):
        fx, fy = self.fx(), self.fy()
        W, H = self.img_w * fx, self.img_h * fy

        def stretched(aw, ah):
            aw, ah = at_least_one(trunc(aw)), at_least_one(trunc(ah))
            return trunc(aw / fx) * fx / s, trunc(ah / fy) * fy / s

        if self.no_frame == 1:
            return stretched(pw - (self.bL + self.bR), ph - (self.bT + self.bB))
        if self.expansion != 1:
            return W / s, H / s
        if self.fit == 0:
            L, T, R, B = self.L, self.T, self.R, self.B
            manual = self.source in MANUAL_FEEDS
            if kind == "layout" and self.dir == 1:
                pw, ph = ph, pw
                if manual:
                    L, R, T, B = self.B, self.B, self.L, self.R
            elif kind == "roll" and self.dir == 1:
                pw, ph = ph, pw
            elif kind == "layout" and manual:
                T = B
            aw = at_least_one(trunc(pw - (L + R)))
            ah = at_least_one(trunc(ph - (T + B)))
            iw, ih = max(self.img_w, 1), max(self.img_h, 1)
            k = min(ah / (ih * fy), aw / (iw * fx))
            return trunc(k * iw) * fx / s, trunc(k * ih) * fy / s
        if self.fit == 1:
            return stretched(pw - (self.L + self.R), ph - (self.T + self.B))
        if self.fit == 2:
            return W / s * self.mag / 100, H / s * self.mag / 100
        return unchanged

    # -- image preview -------------------------------------------------------------------------
    def image_pv_rect(self, w, h):
        fx0, fy0, fw, fh = self.frame
        w, h = F(max(w, 1)), F(max(h, 1))
        rw, rh = at_least_one(fw - 14), at_least_one(fh - 14)
        if h < w:
            width = rw
            height = h * width / w
            if height > rh:
                height = rh
                width = w * height / h
        else:
            height = rh
            width = w * height / h
            if width > rw:
                width = rw
                height = h * width / w
        return rect(fx0 + (fw - width) / 2, fy0 + (fh - height) / 2, width, height)

    # -- layout preview ------------------------------------------------------------------------
    def paper_fit(self):
        pw, ph = at_least_one(self.paper_w), at_least_one(self.paper_h)
        if self.dir == 1:
            pw, ph = ph, pw
        _, _, fw, fh = self.frame
        if (fw - 7) * ph > (fh - 7) * pw:
            height = at_least_one(fh - 14)
            width = height * pw / ph
            s = ph / height
        else:
            width = at_least_one(fw - 14)
            height = width * ph / pw
            s = pw / width
        return at_least_one(trunc(height)), at_least_one(trunc(width)), s

    def raised(self, v):
        return F(1) if 0 < v < 1 else v

    def layout_paper(self):
        if self.code == 4:
            self.layout_fit_roll()
            sheet = self.paper_layout
            self.caption_size_layout = 9 * (sheet[3] if self.dir == 1 else sheet[2]) / \
                at_least_one(self.roll_px(72))
            return
        h, w, s = self.paper_fit()
        fx0, fy0, fw, fh = self.frame
        sheet = rect(fx0 + (fw - w) / 2, fy0 + (fh - h) / 2, w, h)
        if self.no_frame == 1:
            l = t = r = b = F(0)
        elif self.dir == 0:
            l, t, r, b = (self.raised(v / s) for v in (self.L, self.T, self.R, self.B))
        else:
            l, t, r, b = (self.raised(v / s) for v in (self.T, self.L, self.B, self.R))
        self.paper_layout = sheet
        self.caption_layout = inner(sheet, l, t, r, b)
        centring = self.layout == 1 or (self.expansion == 1 and self.fit == 0)
        if self.no_frame != 1 and self.source in MANUAL_FEEDS and centring and self.dir == 0:
            t = self.B / s
        self.page_layout = inner(sheet, l, t, r, b)
        p = self.paper_h_mm if self.dir == 1 else self.paper_w_mm
        self.caption_size_layout = 9 * sheet[2] / at_least_one(p * 72 / 254)

    def layout_fit_roll(self):
        if self.no_frame == 1:
            L, T, R, B = self.bL, self.bT, self.bR, self.bB
        else:
            L, T, R, B = self.L, self.T, self.R, self.B
        A = trunc(self.roll_px(self.res))
        c = trunc(self.res * 100 / 254) if (self.no_frame == 0 and self.caption == 1
                                            and self.dir == 0) else F(0)
        hres = self.hres if self.hres > 0 else self.res
        Wi = at_least_one(trunc(F(self.img_w) / hres * self.res))
        Hi = at_least_one(trunc(F(self.img_h) / hres * self.res))
        m = T + B
        width = A + L + R
        if self.dir == 0:
            length = trunc(Hi * (A / Wi) + m + c)
        else:
            length = trunc(Wi * (A / Hi) + m)
        bounded = length
        if self.limits:
            lmax = trunc(self.max_len / 10 * self.res / 254) + T + B
            lmin = trunc(self.min_len / 10 * self.res / 254) + T + B
            if bounded < lmin:
                bounded = lmin
            elif bounded > lmax:
                bounded = lmax
        X, Y = (width, bounded) if self.dir == 0 else (bounded, width)
        X, Y = at_least_one(X), at_least_one(Y)
        fx0, fy0, fw, fh = self.frame
        x8, y8, w8, h8 = fx0 + 8, fy0 + 8, at_least_one(fw - 16), at_least_one(fh - 16)
        if Y < X:
            s = X / w8
            sheet = rect(x8, y8 + h8 / 2 - (Y / s) / 2, w8, Y / s)
            if Y / s > h8:
                s = Y / h8
                sheet = rect(x8 + w8 / 2 - (X / s) / 2, y8, X / s, h8)
        else:
            s = Y / h8
            sheet = rect(x8 + w8 / 2 - (X / s) / 2, y8, X / s, h8)
            if X / s > w8:
                s = X / w8
                sheet = rect(x8, y8 + h8 / 2 - (Y / s) / 2, w8, Y / s)
        if self.dir == 0:
            l, t, r, b = L / s, T / s, R / s, B / s
        else:
            l, t, r, b = T / s, L / s, B / s, R / s
        cp = c / s
        self.paper_layout = sheet
        if self.no_frame == 0:
            self.page_layout = self.caption_layout = inner(sheet, l, t, r, b)
        else:
            self.page_layout = sheet
        ext = (width, length) if self.dir == 0 else (length, width)
        w, h = self.image_size("layout", s, trunc(ext[0]), trunc(ext[1]))
        P = self.page_layout
        if self.no_frame == 1:
            w, h = at_least_one(w), at_least_one(h)
            self.io_layout = rect(P[0] + l, P[1] + P[3] - h - t, w, h)
        else:
            h = at_least_one(h - cp)
            w = at_least_one(w)
            if self.info == 1:
                self.io_layout = rect(P[0], P[1] + P[3] - (h + cp), w, h)
            else:
                self.io_layout = rect(P[0], P[1] + P[3] - h, w, h)

    def offset(self, x, y, h):
        s = self.paper_fit()[2]
        sheet = self.paper_layout
        self.off_x = (x - sheet[0]) * s
        self.off_y = (sheet[1] + sheet[3] - (y + h)) * s

    def layout_image(self):
        if self.code == 4:
            self.image_layout = self.io_layout
            return
        s = self.paper_fit()[2]
        w, h = self.image_size("layout", s, self.paper_w, self.paper_h)
        w, h = at_least_one(w), at_least_one(h)
        self.save_w = self.img_w * self.fx() / s
        self.save_h = self.img_h * self.fy() / s
        sheet = self.paper_layout
        if self.code == 2:
            self.offset(sheet[0] + sheet[2] / 2 - w / 2, sheet[1] + sheet[3] / 2 - h / 2, h)
        x = sheet[0] + self.off_x / s
        y = sheet[1] + sheet[3] - self.off_y / s - h
        self.image_layout = rect(x, y, w, h)
        self.corners = dict(TL=rect(x - 1, y + h - 1, 3, 3), TR=rect(x + w - 1, y + h - 1, 3, 3),
                            BL=rect(x - 1, y - 1, 3, 3), BR=rect(x + w - 1, y - 1, 3, 3))
        self.hits = {k: rect(v[0] - 2, v[1] - 2, 7, 7) for k, v in self.corners.items()}

    # -- roll preview --------------------------------------------------------------------------
    def roll_section(self):
        fw, fh = self.frame[2], self.frame[3]

        def idiv(a, b):  # integer division toward zero
            return int(F(a) / b) if a >= 0 else -int(F(-a) / b)

        if fw > fh:
            length = int(trunc(fh - 44))
            width = idiv(length * 8, 9)
            if fw < width:
                width = int(trunc(fw - 15))
                length = idiv(width * 9, 8)
        else:
            width = int(trunc(fw - 15))
            length = idiv(width * 9, 8)
            if fh < length:
                length = int(trunc(fh - 44))
                width = idiv(length * 8, 9)
        return max(length, 1), max(width, 1)

    def roll_rect(self):
        length, width = self.roll_section()
        fx0, fy0, fw, _ = self.frame
        return rect(fx0 + (fw - width) / 2, fy0, width, length)

    def roll_paper(self):
        if self.code == 4:
            self.roll_fit_roll()
            self.caption_size_roll = 9 * self.roll_paper_rect[2] / at_least_one(self.roll_px(72))
            return
        roll = list(self.roll_rect())
        s = at_least_one(self.roll_px(self.res)) / roll[2]
        sw, sh = self.paper_w / s, self.paper_h / s
        sx = roll[0]
        if self.roll_layout != 0 and not roll[2] < sw:
            sx = roll[0] + roll[2] / 2 - sw / 2
        diff = trunc(sh - roll[3])
        self.scroll_diff = F(0)
        if diff > 0:
            self.scroll_diff = trunc(diff + 25)
            roll[3] += self.scroll_diff
        roll = tuple(roll)
        sheet = rect(sx, roll[1] + roll[3] - sh, sw, sh)
        if self.no_frame == 1:
            l = t = r = b = F(0)
        else:
            l, t, r, b = (self.raised(v / s) for v in (self.L, self.T, self.R, self.B))
        self.roll_paper_rect = roll
        self.roll_page_rect = inner(roll, l, t, r, b)
        self.paper_roll = sheet
        self.page_roll = self.caption_roll = inner(sheet, l, t, r, b)
        p = self.paper_h_mm if self.dir == 1 else self.paper_w_mm
        self.caption_size_roll = 9 * (sh if self.dir == 1 else sw) / at_least_one(p * 72 / 254)

    def roll_fit_roll(self):
        lmin = trunc(self.min_len / 10 * self.res / 254)
        if self.no_frame == 1:
            M = [trunc(v) for v in (self.bL, self.bT, self.bR, self.bB)]
        else:
            M = [trunc(v) for v in (self.L, self.T, self.R, self.B)]
        roll = list(self.roll_rect())
        s = at_least_one(self.roll_px(self.res)) / roll[2]
        l, t, r, b = (F(1) if v > 0 and trunc(v / s) < 1 else trunc(v / s) for v in M)
        c = trunc(self.res * 100 / 254 / s) if (self.no_frame == 0 and self.caption == 1
                                                and self.dir == 0) else F(0)
        lx = F(180000) * self.res / 254 / s
        across = at_least_one(trunc(roll[2] - (l + r)))
        iw, ih = max(self.img_w, 1), max(self.img_h, 1)
        if self.dir == 0:
            along = at_least_one(trunc(trunc(across * ih) / iw))
        else:
            along = at_least_one(trunc(trunc(across * iw) / ih))
        limited = along > lx
        n = trunc(lx) if limited else along
        self.scroll_diff = F(0)
        if n > roll[3]:
            self.scroll_diff = trunc(n - roll[3] + c + 25)
            roll[3] = n + c + 25
            if roll[3] > lx:
                limited = True
                roll[3] = lx + 25
        roll = tuple(roll)
        top = roll[1] + roll[3]
        self.caption_roll = ZERO
        if self.no_frame == 1:
            if limited:
                self.roll_page_rect = rect(roll[0] + l, top - (lx + b), roll[2] - (l + r), lx)
                sheet = rect(roll[0], top - lx, roll[2], lx)
            else:
                self.roll_page_rect = roll
                q = max(n + t + b, trunc(lmin / s))
                sheet = rect(roll[0], top - q, trunc(roll[2]), q)
            self.page_roll = sheet
        elif limited:
            self.roll_page_rect = rect(roll[0] + l, top - (lx + b), roll[2] - (l + r), lx)
            sheet = rect(roll[0], top - lx, roll[2], lx)
            self.page_roll = inner(sheet, l, t, r, b)
            self.caption_roll = rect(sheet[0] + l, sheet[1] + b - c, sheet[2] - (l + r),
                                     sheet[3] - (t + b) + c)
        else:
            self.roll_page_rect = inner(roll, l, t, r, b)
            q = max(n + t + b + c, trunc(lmin / s))
            sheet = rect(roll[0], top - q, trunc(roll[2]), q)
            self.page_roll = rect(sheet[0] + l, sheet[1] + b, sheet[2] - l - r, q - b - t)
            stop = sheet[1] + sheet[3]
            if self.dir == 1:
                e = max(n + c, trunc((lmin - M[3]) / s))
                self.caption_roll = rect(sheet[0] + l, stop - e - t, sheet[2] - l - r, e)
            else:
                e = max(n + t + c, trunc((lmin + M[1]) / s))
                self.caption_roll = rect(sheet[0] + l, stop - e, sheet[2] - l - r, e - t)
        self.roll_paper_rect = roll
        self.paper_roll = sheet
        P = self.page_roll
        ptop = P[1] + P[3]
        if self.no_frame == 1:
            self.io_roll = rect(P[0] + l, ptop - along - t + (0 if along + t < 0 else 1), across,
                                along)
        elif self.dir == 0 and self.info == 1:
            self.io_roll = rect(P[0], ptop - along - c, across, along)
        else:
            self.io_roll = rect(P[0], ptop - along, across, along)

    def roll_image(self):
        if self.code == 4:
            self.image_roll = self.io_roll
            return
        s = at_least_one(self.roll_px(self.res)) / self.roll_paper_rect[2]
        w, h = self.image_size("roll", s, self.paper_w, self.paper_h)
        w, h = at_least_one(w), at_least_one(h)
        sheet = self.paper_roll
        stop = sheet[1] + sheet[3]
        if self.dir == 1:
            w, h = h, w
            self.image_roll = rect(sheet[0] + sheet[2] - self.off_y / s - w,
                                   stop - self.off_x / s - h, w, h)
        else:
            self.image_roll = rect(sheet[0] + self.off_x / s, stop - self.off_y / s - h, w, h)

    # -- the refresh ---------------------------------------------------------------------------
    def refresh(self):
        self.paper_layout = self.page_layout = self.caption_layout = self.io_layout = ZERO
        self.caption_roll = self.io_roll = ZERO
        self.save_w = self.save_h = F(0)
        self.corners = dict(TL=ZERO, TR=ZERO, BL=ZERO, BR=ZERO)
        self.hits = dict(self.corners)
        self.margins_and_position()
        self.image_pv = self.image_pv_rect(self.pv_w, self.pv_h)
        self.origin_pv = self.image_pv_rect(self.base_w, self.base_h)
        self.layout_paper()
        self.roll_paper()
        self.layout_image()
        self.roll_image()
        # The crop rectangle in the view, and what the model holds.
        self.clop_rect, self.model_clop = ZERO, ZERO
        selected = self.clop == 1 or self.range == 1
        if selected and self.base[2] != 0 and self.base[3] != 0 and self.base_w != 0:
            k = self.origin_pv[2] / self.base_w
            self.clop_rect = tuple(v * k for v in self.base)
            self.model_clop = self.clop_rect
        # The caption overlay.
        hidden = 0 if (self.caption == 1 and self.no_frame != 1) else 1
        self.cap = dict(captionHidden=F(1), captionSize=F(0), captionFrame=ZERO,
                        captionEnable=ZERO, captionPage=ZERO)
        if self.select == 0:
            z = self.caption_size_layout
            C = self.caption_layout
            y = C[1] + C[3] - z if self.info == 1 else C[1]
            frame = rect(C[0], y, C[2], z + 3)
            self.cap = dict(captionHidden=F(hidden), captionSize=z, captionFrame=frame,
                            captionEnable=frame, captionPage=ZERO)
        elif self.select == 2:
            v = self.visible
            enable = self.caption_roll if self.code == 4 else intersect(self.roll_page_rect,
                                                                        self.page_roll)
            self.cap = dict(captionHidden=F(hidden), captionSize=self.caption_size_roll,
                            captionFrame=rect(v[0], 0, v[2], v[3] + self.scroll_diff),
                            captionEnable=enable, captionPage=self.caption_roll)
        return self.expected()

    def expected(self):
        e = dict(code=F(self.code), topPosition=self.top_pos, leftPosition=self.left_pos,
                 margins=(self.L, self.T, self.R, self.B),
                 borderless=(self.bL, self.bT, self.bR, self.bB),
                 paperPixelsW=self.paper_w, paperPixelsH=self.paper_h, offsetX=self.off_x,
                 offsetY=self.off_y, imagePV=self.image_pv, originPV=self.origin_pv,
                 paperLayout=self.paper_layout, pageLayout=self.page_layout,
                 captionLayout=self.caption_layout, ioLayout=self.io_layout,
                 imageLayout=self.image_layout, captionSizeLayout=self.caption_size_layout,
                 saveW=self.save_w, saveH=self.save_h, cornerTL=self.corners["TL"],
                 cornerTR=self.corners["TR"], cornerBL=self.corners["BL"],
                 cornerBR=self.corners["BR"], hitTL=self.hits["TL"], hitBR=self.hits["BR"],
                 rollPaper=self.roll_paper_rect, rollPage=self.roll_page_rect,
                 paperRoll=self.paper_roll, pageRoll=self.page_roll,
                 captionRoll=self.caption_roll, ioRoll=self.io_roll, imageRoll=self.image_roll,
                 scrollDiff=self.scroll_diff, captionSizeRoll=self.caption_size_roll,
                 clopRect=self.clop_rect, modelClop=self.model_clop)
        e.update(self.cap)
        return e

    def magnify(self, width):
        self.refresh()
        width = F(width)
        height = width * max(self.img_h, 1) / max(self.img_w, 1)
        mag = width / self.save_w * 100
        held = min(max(mag, F(5)), F(600))
        if held != mag:
            mag = held
            self.mag = held
            s = self.paper_fit()[2]
            width, height = self.image_size("layout", s, self.paper_w, self.paper_h,
                                            (width, height))
        return mag, (F(0), F(0), width, height)

    def mouse(self, point, diff):
        self.refresh()
        self.offset(F(point[0]) - diff[0], F(point[1]) - diff[1], self.image_layout[3])
        return (self.off_x, self.off_y, F(0), F(0))


def run_probe(lines):
    result = subprocess.run([PROBE], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, timeout=60, check=True)
    answers = []
    for line in result.stdout.splitlines():
        fields = {}
        for token in line.split():
            key, value = token.split("=")
            numbers = tuple(F(float(v)) for v in value.split(","))
            fields[key] = numbers if len(numbers) > 1 else numbers[0]
        answers.append(fields)
    return answers


def close(a, b):
    if isinstance(a, tuple):
        return isinstance(b, tuple) and len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    return abs(F(a) - F(b)) <= TOLERANCE * max(1, abs(F(b)))


# A range of previews: each preview mode, sheet and roll, borderless, every fit type and layout,
# both directions, manual feed, captions above and below, with and without limits, tiny frames.
def cases():
    base = dict(frame=(0, 0, 612.5, 433), imgW=3000, imgH=2000, **A4)
    table = []
    for select in (0, 1, 2):
        for direction in (0, 1):
            table += [
                dict(base, select=select, dir=direction, layout=0),
                dict(base, select=select, dir=direction, layout=1, caption=1, info=1),
                dict(base, select=select, dir=direction, layout=2, top=37.25, left=-12.5),
                dict(base, select=select, dir=direction, expansion=1, fit=0),
                dict(base, select=select, dir=direction, expansion=1, fit=0, source=128,
                     pm=MANUAL_MARGINS),
                dict(base, select=select, dir=direction, expansion=1, fit=1, caption=1, info=1,
                     roll=6096, source=512),
                dict(base, select=select, dir=direction, expansion=1, fit=1, caption=1, info=2,
                     roll=4318, source=512, res=600),
                dict(base, select=select, dir=direction, expansion=1, fit=2, mag=137.5,
                     layout=1),
                dict(base, select=select, dir=direction, expansion=1, fit=2, mag=42, layout=2,
                     top=120.5, left=30),
                dict(base, select=select, dir=direction, noFrame=1, roll=6096, source=512),
                dict(base, select=select, dir=direction, noFrame=1, roll=6096, source=512,
                     imgW=500, imgH=90000),
                dict(base, select=select, dir=direction, expansion=1, fit=1, roll=6096,
                     source=512, imgW=400, imgH=90000, caption=1, info=1),
                dict(base, select=select, dir=direction, expansion=1, fit=1, roll=6096,
                     source=512, limits=0),
                dict(base, select=select, dir=direction, layout=0, rollLayout=1, roll=9144,
                     paperW=4200, paperH=5940, hres=240, vres=360),
                dict(base, select=select, dir=direction, layout=1, source=8192,
                     pm=MANUAL_MARGINS, caption=1, clop=1, base=(200, 100, 400, 300),
                     pvW=400, pvH=300),
                dict(base, select=select, dir=direction, layout=0, range=1,
                     base=(10.5, 20.25, 1500, 900), imgW=1500, imgH=900, baseW=3000,
                     baseH=2000, frame=(3, 5, 401, 655)),
            ]
    return table


class GeometryAgainstReference(unittest.TestCase):
    def check(self, case, answer, expected):
        for key, value in expected.items():
            with self.subTest(case=case.c, key=key):
                self.assertIn(key, answer)
                self.assertTrue(close(answer[key], value),
                                f"{key}: probe {answer[key]} reference {value}")

    def test_refresh_matches_the_reference(self):
        table = [Case(**c) for c in cases()]
        answers = run_probe([case.line() for case in table])
        self.assertEqual(len(answers), len(table))
        for case, answer in zip(table, answers):
            self.check(case, answer, case.refresh())

    def test_magnification_and_mouse_offsets_match_the_reference(self):
        magnified = [dict(expansion=1, fit=2, mag=100, layout=1, imgW=3000, imgH=2000,
                          frame=(0, 0, 500, 400), **A4), ]
        lines, expected = [], []
        for c in magnified:
            for width in (12.5, 80, 300, 2400):
                case = Case(**c)
                lines.append(case.line("magnify", width=width))
                mag, size = case.magnify(width)
                expected.append(dict(magnification=mag, size=size))
            case = Case(**c)
            lines.append(case.line("mouse", point=(210.5, 180), diff=(12, 30.25)))
            expected.append(dict(offset=case.mouse((210.5, 180), (F(12), F("30.25")))))
        answers = run_probe(lines)
        for line, answer, want in zip(lines, answers, expected):
            self.check(Case(), answer, want)


class NamedCases(unittest.TestCase):
    """The cases the preview is known by, checked both on the reference and on the probe."""

    def answer(self, **c):
        case = Case(**c)
        (answer,) = run_probe([case.line()])
        expected = Case(**c).refresh()
        for key, value in expected.items():
            self.assertTrue(close(answer[key], value), f"{key}: probe {answer[key]} "
                                                       f"reference {value}")
        return case, answer

    def test_a_frame_500_by_400_gives_a_roll_section_356_long_and_316_wide(self):
        _, a = self.answer(select=2, frame=(0, 0, 500, 400))
        self.assertEqual(a["rollPaper"][2:], (316, 356))

    def test_a_sheet_100_points_longer_than_the_section_scrolls_by_125(self):
        # Section 356 long, 316 wide; a roll 316 mm wide is 1 mm a point, so a sheet 456.5 mm
        # long is 456.4 points (its length in whole input pixels).
        _, a = self.answer(select=2, frame=(0, 0, 500, 400), roll=3160, paperW=3000,
                           paperH=4565, source=512)
        self.assertEqual(a["scrollDiff"], 125)
        self.assertEqual(a["rollPaper"][3], 356 + 125)
        self.assertEqual(a["paperRoll"][1] + a["paperRoll"][3], a["rollPaper"][3])

    def test_custom_positions_beyond_9999_mm_are_held_at_99990_tenths(self):
        for mm, tenths in ((12000, 99990), (-12000, -99990), (9999, 99990), (123.4, 1234)):
            _, a = self.answer(layout=2, top=mm, left=mm)
            self.assertTrue(close(a["topPosition"], F(tenths)), mm)
            self.assertTrue(close(a["leftPosition"], F(tenths)), mm)

    def test_upper_left_with_captions_above_starts_10_mm_below_the_top_margin(self):
        for info, top in ((1, 30 + 100), (2, 30)):
            _, a = self.answer(layout=0, caption=1, info=info)
            self.assertEqual(a["topPosition"], top)

    def test_a_borderless_roll_sheet_is_6_mm_narrower_than_the_roll_and_the_image_spans_it(self):
        _, a = self.answer(noFrame=1, roll=6096, source=512, select=0)
        sheet, image = a["paperLayout"], a["ioLayout"]
        roll = math.trunc(F(6096) * 300 / 254)
        overhang = F(30) * 300 / 254  # 3 mm on each side
        s = (roll - 2 * overhang) / sheet[2]  # input pixels a point
        self.assertLessEqual(abs(image[2] * s - roll), 1)
        self.assertLessEqual(abs((sheet[0] - image[0]) * s - overhang), 1)

    def test_a_roll_fit_longer_than_18_m_gives_an_18_m_sheet_and_the_full_image(self):
        case, a = self.answer(select=2, expansion=1, fit=1, roll=6096, source=512,
                              imgW=100, imgH=40000)
        roll = a["rollPaper"]
        s = F(6096) * 300 / 254 / roll[2]
        longest = F(180000) * 300 / 254 / s
        self.assertTrue(close(a["paperRoll"][3], longest))
        self.assertTrue(close(roll[3], longest + 25))
        self.assertGreater(a["ioRoll"][3], 3 * longest)

    def test_manual_feed_centred_direction_0_shows_the_top_margin_as_the_bottom_one(self):
        _, a = self.answer(layout=1, source=128, pm=MANUAL_MARGINS)
        sheet, page = a["paperLayout"], a["pageLayout"]
        top = sheet[1] + sheet[3] - (page[1] + page[3])
        bottom = page[1] - sheet[1]
        self.assertTrue(close(top, bottom))
        self.assertGreater(bottom, 10)  # 23 mm

    def test_direction_1_turns_the_sheet_and_shows_its_top_margin_on_the_left(self):
        _, a = self.answer(dir=1, pm=(100, 30, 50, 40))  # top, left, bottom, right
        sheet, page = a["paperLayout"], a["pageLayout"]
        self.assertGreater(sheet[2], sheet[3])  # A4 lying on its side
        s = F(math.trunc(F(2970) * 300 / 254)) / sheet[2]  # at most a point off the whole size
        self.assertLess(abs((page[0] - sheet[0]) * s - F(100) * 300 / 254), s)
        self.assertLess(abs((sheet[1] + sheet[3] - page[1] - page[3]) * s - F(30) * 300 / 254),
                        s)

    def test_magnification_is_held_at_600_and_5_percent(self):
        c = dict(expansion=1, fit=2, mag=100, layout=1, frame=(0, 0, 500, 400), **A4)
        for width, percent in ((10000, 600), (0.5, 5)):
            case = Case(**c)
            (a,) = run_probe([case.line("magnify", width=width)])
            self.assertTrue(close(a["magnification"], F(percent)))
            mag, size = case.magnify(width)
            self.assertTrue(close(a["size"], size))

    def test_a4_in_input_pixels_at_300_and_600_ppi(self):
        for res, pixels in ((300, (2480, 3507)), (600, (4960, 7015))):
            _, a = self.answer(res=res, **A4)
            self.assertEqual((a["paperPixelsW"], a["paperPixelsH"]), pixels)

    def test_without_a_crop_the_model_holds_the_zero_rectangle(self):
        for c in (dict(base=(10, 10, 0, 50), clop=1), dict(base=(10, 10, 50, 50)),
                  dict(base=(10, 10, 50, 50), select=1)):
            _, a = self.answer(**c)
            self.assertEqual(a["modelClop"], (0, 0, 0, 0))


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
